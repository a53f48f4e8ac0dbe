// The launcher window's own system commands. They are compared with the whole value (not masked
// as the system's SC_ commands are): other programs send them as they are.
#include "app/Launcher.h"
#include "config/Unicode.h"
#include "environment/AboutDlg.h"
#include "environment/Emulator.h"
#include "environment/FlashPlayer.h"
#include "platform/WebView.h"

bool TfmLauncher::RunSystemCommand(platform::WPARAM command) {
  switch (command) {
    case kDiagnosticsCommand: FPageLink.Diagnostics(); return true;
    case kAboutCommand: ShowAbout(); return true;
    case kWhiteBoardCommand: ShowWhiteBoard(); return true;
    case kCalculatorCommand: OpenCalculator(); return true;
    default: return false;
  }
}

std::string TfmLauncher::EngineLine() const {
  if (EngineRoad())
    return "Book engine: WebView2 " + FRoad.engineVersion + ", Ruffle " +
           EmulatorVersion(ProgramFolder());
  return "Book engine: Flash Player " + FlashPlayerVersion();
}

// The window is freed when its modal run ends, also when the run ends with an error.
void TfmLauncher::ShowAbout() {
  // On the engine's road the process is DPI aware: the window scales itself.
  auto about = platform::CreateForm<TAboutFm>(EngineRoad() ? platform::WindowDpi(Handle()) : 96);
  about->SetEngineLine(AnsiToWide(EngineLine()));
  about->ShowModal();
}
