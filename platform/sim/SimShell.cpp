/*
 * Simulates shell folder lookup and shell execution. Folders map a folder number to an optional
 * path. SHGetSpecialFolderLocation hands out a numbered item-id list naming a folder,
 * SHGetPathFromIDListA resolves it when called, and FreeItemIdList drops it. ShellExecuteA and
 * ShellOpenW only record their arguments and return 42 or the failure a test has set. Each reset
 * restores three default folders.
 */
#include <map>
#include <optional>

#include "platform/Shell.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimShell.h"

using namespace platform;

namespace {

constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057);

struct Shell {
  // No path: the location exists but is not a file-system folder.
  std::map<int, std::optional<std::string>> folders;
  // Lists count as live from SHGetSpecialFolderLocation until FreeItemIdList erases them; values
  // start at 0x1000 and rise by one.
  std::map<std::intptr_t, int> lists;  // item-id list -> folder identifier
  std::intptr_t nextList = 0x1000;
  std::vector<sim::ShellExecution> executions;
  std::vector<sim::ShellOpening> openings;
  int failExecute = 0;
};
Shell shell;

// The reset first empties everything, the recorded calls and any set failure included, then adds
// the defaults.
void ResetShell() {
  shell = Shell{};
  shell.folders[5] = "C:\\users\\reader\\Documents";
  shell.folders[26] = "C:\\users\\reader\\AppData\\Roaming";
  shell.folders[35] = "C:\\ProgramData";
}
sim::ResetHook hook(&ResetShell);

}  // namespace

namespace sim {
void SetShellFolder(int csidl, const std::string& path) { shell.folders[csidl] = path; }
void RemoveShellFolder(int csidl) { shell.folders.erase(csidl); }
void SetShellFolderWithoutPath(int csidl) { shell.folders[csidl] = std::nullopt; }
int LiveItemIdLists() { return static_cast<int>(shell.lists.size()); }
}  // namespace sim

namespace platform {

void FreeItemIdList(ItemIdList& list) { shell.lists.erase(list.Release()); }

HRESULT SHGetSpecialFolderLocation(int csidl, ItemIdList& list) {
  // A folder set without a path is still found here; the missing path only shows in
  // SHGetPathFromIDListA.
  if (shell.folders.find(csidl) == shell.folders.end()) return kInvalidArg;
  const auto id = shell.nextList++;
  shell.lists[id] = csidl;
  list = ItemIdList{id};
  return 0;
}

// path is cleared first, so it is empty on every failure; only an unknown list sets
// ERROR_INVALID_PARAMETER.
bool SHGetPathFromIDListA(const ItemIdList& list, std::string& path) {
  path.clear();
  const auto it = shell.lists.find(list.Value());
  if (it == shell.lists.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // The folder is looked up at this call, so changing or removing it after the list was handed out
  // changes the result.
  const auto folder = shell.folders.find(it->second);
  if (folder == shell.folders.end() || !folder->second) return false;
  path = *folder->second;
  return true;
}

}  // namespace platform

namespace sim {
// Returns copies, so a snapshot taken by a test does not change with later calls.
std::vector<ShellExecution> ShellExecutions() { return shell.executions; }
std::vector<ShellOpening> ShellOpenings() { return shell.openings; }
void FailShellExecute(int result) { shell.failExecute = result; }
}  // namespace sim

namespace platform {

std::intptr_t ShellExecuteA(HWND owner, const char* verb, const std::string& file,
                            const char* parameters, const char* directory, int showCommand) {
  auto text = [](const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  // The file reaches the system as a C string: it ends at its first NUL.
  shell.executions.push_back(
      {owner, text(verb), file.substr(0, file.find('\0')), text(parameters), text(directory), showCommand});
  // The call is recorded before the result is chosen, so failed calls appear in ShellExecutions as
  // well.
  return shell.failExecute != 0 ? shell.failExecute : 42;
}

std::intptr_t ShellOpenW(HWND owner, const std::u16string& file, int showCommand) {
  // The file reaches the system as a C string: it ends at its first NUL.
  shell.openings.push_back({owner, file.substr(0, file.find(u'\0')), showCommand});
  return shell.failExecute != 0 ? shell.failExecute : 42;
}

}  // namespace platform
