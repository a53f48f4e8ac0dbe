// The player's local-storage folder: finding it, and having the player create it.
#include "platform/Application.h"
#include "platform/FolderChanges.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderListing.h"
#include "readerdata/FolderSearch.h"
#include "readerdata/UserData.h"

namespace {

const char kSharedObjects[] = "\\Macromedia\\Flash Player\\#SharedObjects";
const char kLocalStorageName[] = "localhost";
const char kInternalUseSwitch[] = " /internalUse=1";
constexpr platform::DWORD kWaitSlice = 100;      // ms per pass
constexpr platform::DWORD kWaitBudget = 60000;   // counted as kWaitSlice per pass
// While nothing below the shared-objects folder changes, a pass searches again only as a guard
// against a change notification that never came: first after this many passes, then after twice
// as many each time, so that a large tree is walked a few times in a whole wait, not sixty.
constexpr int kFirstGuardGap = 10;

std::string SharedObjectsRoot() { return GetSpecialFolder(CSIDL_APPDATA) + kSharedObjects; }

// Watches the shared-objects folder with everything below it for new or removed folders; until
// it exists, the nearest folder above it (no higher than the application-data folder).
platform::ChangeNotification WatchSharedObjects() {
  const std::string appData = GetSpecialFolder(CSIDL_APPDATA);
  if (appData.empty()) return {};
  for (std::string folder = SharedObjectsRoot(); folder.size() >= appData.size();) {
    auto watch = platform::FindFirstChangeNotificationA(folder, true, platform::FILE_NOTIFY_CHANGE_DIR_NAME);
    if (watch.Valid()) return watch;
    const std::string parent = readerdata::ParentFolder(folder);
    if (parent == folder) break;
    folder = parent;
  }
  return {};
}

// Which passes search: the first one; one after a signalled change (the watch is re-armed
// before the search, so that a change during it is not lost), which also brings the guard's gap
// back to its first length, something being under way below the tree; and the guard's. Without
// a watch every pass searches.
class SearchSchedule {
public:
  explicit SearchSchedule(platform::ChangeNotification& watch) : watch_(watch) {}

  bool SearchThisPass() {
    bool search = first_ || !watch_.Valid();
    if (!first_ && ++passesSinceSearch_ >= gap_) {
      search = true;
      gap_ *= 2;
    }
    if (watch_.Valid() && platform::WaitForSingleObject(watch_, 0) == platform::WAIT_OBJECT_0) {
      search = true;
      gap_ = kFirstGuardGap;
      if (!platform::FindNextChangeNotification(watch_)) watch_ = {};
    }
    if (search) passesSinceSearch_ = 0;
    first_ = false;
    return search;
  }

private:
  platform::ChangeNotification& watch_;
  bool first_ = true;
  int gap_ = kFirstGuardGap;
  int passesSinceSearch_ = 0;
};

// The program path is quoted: unquoted, a path with blanks could start another program
// (C:\Program.exe for C:\Program Files\...).
std::string InternalUseCommandLine() {
  return "\"" + platform::GetModuleFileNameA() + "\"" + kInternalUseSwitch;
}

}  // namespace

std::string FindFlashLocalStorage() {
  const std::string root = SharedObjectsRoot();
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
  // Watched from before the child starts, so that nothing it makes goes unseen. A pass searches
  // the tree only when something changed there, so a large storage costs one search per change.
  platform::ChangeNotification watch = WatchSharedObjects();
  SearchSchedule schedule(watch);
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
    if (schedule.SearchThisPass() && !FindFlashLocalStorage().empty()) break;
    if (status != platform::STILL_ACTIVE) break;
  } while (elapsed < kWaitBudget);
  // Normally the child is still running here, the folder having appeared.
  if (status == platform::STILL_ACTIVE) platform::TerminateProcess(child.hProcess, 0);
  return !FindFlashLocalStorage().empty();
}
