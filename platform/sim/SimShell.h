// Control of the simulated shell folders.
#pragma once
#include <optional>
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
// Item-id lists handed out and not yet freed through the shell's allocator.
int LiveItemIdLists();

// Every ShellExecuteA since the reset, in order; each one succeeds (result 42) unless failed below.
struct ShellExecution {
  platform::HWND owner = 0;
  std::optional<std::string> verb;  // nothing: a null verb
  std::string file;
  std::optional<std::string> parameters;
  std::optional<std::string> directory;
  int showCommand = 0;
};
std::vector<ShellExecution> ShellExecutions();
// Every ShellOpenW since the reset, in order (the owner and the UTF-16 file); each one succeeds
// unless failed below.
struct ShellOpening {
  platform::HWND owner = 0;
  std::u16string file;
  int showCommand = 0;
};
std::vector<ShellOpening> ShellOpenings();
// ShellExecuteA returns this (2 = file not found) from now on; 0: succeed.
void FailShellExecute(int result);

}  // namespace sim
