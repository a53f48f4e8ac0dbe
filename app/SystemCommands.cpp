// The launcher window's own system commands. They are compared with the whole value (not masked
// as the system's SC_ commands are): other programs send them as they are.
#include "app/Launcher.h"
#include "environment/AboutDlg.h"

bool TfmLauncher::RunSystemCommand(platform::WPARAM command) {
  switch (command) {
    case kDiagnosticsCommand: CommandDiagnostics(); return true;
    case kAboutCommand: ShowAbout(); return true;
    case kWhiteBoardCommand: ShowWhiteBoard(); return true;
    case kCalculatorCommand: OpenCalculator(); return true;
    default: return false;
  }
}

// The window is freed when its modal run ends, also when the run ends with an error.
void TfmLauncher::ShowAbout() {
  auto about = platform::CreateForm<TAboutFm>();
  about->ShowModal();
}
