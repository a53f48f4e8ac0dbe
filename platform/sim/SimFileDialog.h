// Control of the simulated file-open dialog.
//
// Fresh state after sim::Reset(): no dialog shown yet; every dialog is cancelled.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"
#include "platform/Windows.h"

namespace sim {

struct OpenDialogRecord {
  platform::HWND owner = 0;
  std::u16string filter;  // as passed: pairs separated by "|"
  platform::DWORD flags = 0;  // OFN_EXPLORER included, as the system gets them
};
// Every open dialog shown since the reset.
std::vector<OpenDialogRecord> OpenDialogs();
// Runs while an open dialog is up (in place of the reader): the chosen file's full path, or
// nothing to cancel.
void OnOpenDialog(std::function<std::optional<std::u16string>(const OpenDialogRecord&)> answer);

}  // namespace sim
