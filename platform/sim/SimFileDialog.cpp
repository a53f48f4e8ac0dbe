// Simulated file-open dialog: recorded, answered by the test's handler.
#include "platform/FileDialog.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimFileDialog.h"
#include "platform/sim/SimWindowsInternal.h"

namespace {

// Dialogs shown so far and the test's answer; resetting empties both, so with no answer every
// dialog is cancelled.
struct Dialogs {
  std::vector<sim::OpenDialogRecord> shown;
  std::function<std::optional<std::u16string>(const sim::OpenDialogRecord&)> answer;
};
Dialogs dialogs;

void ResetDialogs() { dialogs = Dialogs{}; }
sim::ResetHook hook(&ResetDialogs);

}  // namespace

namespace sim {
std::vector<OpenDialogRecord> OpenDialogs() { return dialogs.shown; }
void OnOpenDialog(std::function<std::optional<std::u16string>(const OpenDialogRecord&)> answer) {
  dialogs.answer = std::move(answer);
}
}  // namespace sim

namespace platform {

bool GetOpenFileNameW(HWND owner, const std::u16string& filter, DWORD flags,
                      std::u16string& fileName) {
  // Counts as a modal loop, as message boxes do.
  sim::detail::NoteModalLoop();
  const sim::OpenDialogRecord record{owner, filter, flags | OFN_EXPLORER};
  dialogs.shown.push_back(record);
  if (!dialogs.answer) return false;
  // Copied so that a handler which replaces itself does not destroy the function while it runs.
  auto answer = dialogs.answer;  // the handler may set another one
  const auto chosen = answer(record);
  // On cancel, fileName is left untouched.
  if (!chosen) return false;
  fileName = *chosen;
  return true;
}

}  // namespace platform
