// Control of the simulated shell folders.
#pragma once
#include <string>
#include <vector>

#include "platform/Windows.h"

namespace sim {

// A fresh machine has, for the folders the launcher asks for:
//   5  (documents)               C:\users\reader\Documents
//   26 (application data)        C:\users\reader\AppData\Roaming
//   35 (all users' program data) C:\ProgramData
// The folders themselves are not created; tests add what they need.
void SetShellFolder(int csidl, const std::string& path);
// SHGetSpecialFolderLocation fails for this folder (E_INVALIDARG).
void RemoveShellFolder(int csidl);
// The location is found, but it has no file-system path (SHGetPathFromIDListA fails).
void SetShellFolderWithoutPath(int csidl);
// ShellExecuteA calls since the reset, in order; every call succeeds.
struct ShellExecuteRecord {
  platform::HWND owner = 0;
  std::string verb;
  std::string file;
  std::string parameters;
  std::string directory;
  int showCommand = 0;
};
std::vector<ShellExecuteRecord> ShellExecutions();
// Item-id lists handed out and not yet freed through the shell's allocator.
int LiveItemIdLists();

}  // namespace sim
