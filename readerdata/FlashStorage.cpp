// The player's local-storage folder: finding it, and having the player create it.
#include "platform/Application.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderListing.h"
#include "readerdata/UserData.h"

namespace {

const char kSharedObjects[] = "\\Macromedia\\Flash Player\\#SharedObjects";
const char kLocalStorageName[] = "localhost";
const char kInternalUseSwitch[] = " /internalUse=1";
constexpr platform::DWORD kWaitSlice = 100;      // ms per pass
constexpr platform::DWORD kWaitBudget = 60000;   // counted as kWaitSlice per pass

// The program path is quoted: unquoted, a path with blanks could start another program
// (C:\Program.exe for C:\Program Files\...).
std::string InternalUseCommandLine() {
  return "\"" + platform::GetModuleFileNameA() + "\"" + kInternalUseSwitch;
}

}  // namespace

std::string FindFlashLocalStorage() {
  const std::string root = GetSpecialFolder(CSIDL_APPDATA) + kSharedObjects;
  std::string found;
  // The first match in pre-order is the one a full listing would give, so the walk stops there.
  readerdata::WalkFolders(root, [&](const std::string& path, const std::string& name) {
    if (platform::CompareStringA(platform::LOCALE_USER_DEFAULT, platform::NORM_IGNORECASE, name,
                                 kLocalStorageName) != platform::CSTR_EQUAL)
      return true;
    found = path;
    return false;
  });
  return found;
}

bool PrimeFlashStorage() {
  platform::ProcessMessages();
  // The internal-use instance loads the book page, and the player then creates its storage.
  // Whether it started is not asked: without a process the first pass ends the wait.
  platform::ProcessInformation child;
  platform::CreateProcessA(InternalUseCommandLine(), true, platform::CREATE_NO_WINDOW, child);
  platform::DWORD elapsed = 0;
  platform::DWORD status = 0;
  do {
    platform::WaitForSingleObject(child.hProcess, kWaitSlice);
    platform::ProcessMessages();
    status = 0;
    if (child.hProcess.Valid()) platform::GetExitCodeProcess(child.hProcess, status);
    elapsed += kWaitSlice;
    if (!FindFlashLocalStorage().empty()) break;
    if (status != platform::STILL_ACTIVE) break;
  } while (elapsed < kWaitBudget);
  // Normally the child is still running here, the folder having appeared.
  if (status == platform::STILL_ACTIVE) platform::TerminateProcess(child.hProcess, 0);
  return !FindFlashLocalStorage().empty();
}
