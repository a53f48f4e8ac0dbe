// Placeholders of the companion operations until the companion programs land.
#include "app/Launcher.h"

void TfmLauncher::OpenNotepad() {}
void TfmLauncher::OpenCalculator() {}
void TfmLauncher::CloseNotepad() {}
void TfmLauncher::CloseCalculator() {}
void TfmLauncher::OpenResource(const std::string&) {}
void TfmLauncher::ShowWhiteBoard() {}
