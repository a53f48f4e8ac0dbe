// The launcher's tools: the companion programs, resources opened with the shell, the whiteboard.
#include "app/EngineSettings.h"
#include "app/Launcher.h"
#include "config/Paths.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "tools/Companions.h"
#include "tools/WhiteBoardHost.h"

using namespace platform;

void TfmLauncher::OpenNotepad() { OpenCompanion(FNotepadProcess, kNotepad); }
void TfmLauncher::OpenCalculator() { OpenCompanion(FCalculatorProcess, kCalculator); }
void TfmLauncher::CloseNotepad() { CloseCompanion(FNotepadProcess, kNotepad); }
void TfmLauncher::CloseCalculator() { CloseCompanion(FCalculatorProcess, kCalculator); }

// Whatever the shell makes of the path is its own affair: a failure is not reported.
void TfmLauncher::OpenResource(const std::string& path) {
  ShellExecuteA(Handle(), "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

void TfmLauncher::ShowWhiteBoard() {
  TWhiteBoardSetup setup;
  setup.programFolder = ProgramFolder();
  if (EngineRoad()) {
    std::string dataFolder = FEngineDataFolder;
    if (dataFolder.empty() && FEngineStore) dataFolder = FEngineStore->DataFolder();
    setup.engine = WhiteBoardEngineSettings(setup.programFolder, dataFolder);
    setup.dpi = WindowDpi(Handle());
  }
  ::ShowWhiteBoard(FWhiteBoard, setup);
}
