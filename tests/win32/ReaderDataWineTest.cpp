// The reader-data helpers on real folders: listings and their filters, deleting, the writable
// probe, shell folders, a restore and save round trip through the real player storage and
// Customized folders, and priming with this program as the internal-use instance.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderSearch.h"
#include "readerdata/UserData.h"
#include "support/TestFiles.h"

namespace {

using testsupport::ReadTestFile;

// --- Disk helpers ----------------------------------------------------------------------------

FILETIME At(int year, int month, int day, int hour, int minute, int second) {
  // The fields follow SYSTEMTIME order, so the third, the day of the week, is left 0. The time is
  // taken as UTC, and an invalid date leaves ft zero.
  SYSTEMTIME st{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second), 0};
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  return ft;
}

// FILETIME counts 100-nanosecond ticks, so one second is 10,000,000. A negative count wraps in the
// unsigned cast and wraps back in the sum: Plus(t, -100) is 100 seconds before t.
FILETIME Plus(FILETIME ft, int seconds) {
  ULARGE_INTEGER v{};
  v.LowPart = ft.dwLowDateTime;
  v.HighPart = ft.dwHighDateTime;
  v.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
  return FILETIME{v.LowPart, v.HighPart};
}

// FILE_FLAG_BACKUP_SEMANTICS lets the same call open a folder; only the last-write time is set.
void SetWriteTime(const std::string& path, FILETIME when) {
  HANDLE h = ::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  ::SetFileTime(h, nullptr, nullptr, &when);
  ::CloseHandle(h);
}

// 0 leaves the attributes the write gave the file.
void MakeFile(const std::string& path, const std::string& content, ::DWORD attributes = 0) {
  testsupport::WriteTestFile(path, content);
  if (attributes) ::SetFileAttributesA(path.c_str(), attributes);
}

// The stamp is set after writing, since the write itself would replace it.
void MakeFileAt(const std::string& path, const std::string& content, FILETIME when) {
  testsupport::WriteTestFile(path, content);
  SetWriteTime(path, when);
}

// Starting at index 3 skips the drive root "X:\". Each prefix that ends before a backslash, and
// then the whole path, is created: "C:\a\b" makes "C:\a", then "C:\a\b". Levels that already exist
// just fail.
void MakeFolder(const std::string& path, ::DWORD attributes = 0) {
  for (size_t i = 3; i <= path.size(); ++i)
    if (i == path.size() || path[i] == '\\') ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
  if (attributes) ::SetFileAttributesA(path.c_str(), attributes);
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Clears every attribute below the folder so that it can be removed whole.
void ClearAttributesBelow(const std::string& folder) {
  // Clearing a read-only, hidden or system bit on every entry lets RemoveScratch delete it.
  WIN32_FIND_DATAA data;
  HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = data.cFileName;
    // Skipping "." and ".." keeps the recursion from climbing back up or looping.
    if (name == "." || name == "..") continue;
    const std::string path = folder + "\\" + name;
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The directory bit comes from the find data read before the attributes were cleared.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ClearAttributesBelow(path);
  } while (::FindNextFileA(h, &data));
  ::FindClose(h);
}

// Trailing separators are stripped so that the attribute call and the "\*" search name the folder
// itself.
void RemoveTree(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  ::SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  ClearAttributesBelow(folder);
  testsupport::RemoveScratch(folder);
}

// Compares listings regardless of order; duplicates collapse.
std::set<std::string> AsSet(const TPathList& list) { return {list.begin(), list.end()}; }

class ReaderDataOnDisk : public testing::Test {
protected:
  // dir and root name the same scratch folder; before is the current folder at the start, which
  // some tests check is unchanged and TearDown restores.
  std::string dir;  // ends with "\"
  std::string root;  // without the separator
  std::string before;

  void SetUp() override {
    dir = testsupport::ScratchFolder();
    root = dir.substr(0, dir.size() - 1);
    before = platform::GetCurrentDirectoryA();
  }
  void TearDown() override {
    ::SetCurrentDirectoryA(before.c_str());
    // RemoveTree clears the attributes MakeTree set, so the whole scratch tree can go.
    RemoveTree(dir);
  }

  // a.txt; h.txt hidden; s.txt system; r.txt read-only; Sub\x.txt; Sub\Deep\z.txt;
  // HidDir (hidden)\y.txt; SysDir (system).
  void MakeTree() {
    MakeFile(dir + "a.txt", "a");
    MakeFile(dir + "h.txt", "h", FILE_ATTRIBUTE_HIDDEN);
    MakeFile(dir + "s.txt", "s", FILE_ATTRIBUTE_SYSTEM);
    MakeFile(dir + "r.txt", "r", FILE_ATTRIBUTE_READONLY);
    MakeFile(dir + "Sub\\x.txt", "x");
    MakeFile(dir + "Sub\\Deep\\z.txt", "z");
    MakeFile(dir + "HidDir\\y.txt", "y");
    ::SetFileAttributesA((dir + "HidDir").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // An empty system folder, checked apart from the hidden HidDir with its file.
    MakeFolder(dir + "SysDir", FILE_ATTRIBUTE_SYSTEM);
  }
};

// --- Listings and filters --------------------------------------------------------------------

TEST_F(ReaderDataOnDisk, SearchFilterPassesOrSkipsHiddenAndSystemEntries) {
  MakeTree();
  struct Case {
    platform::DWORD filter;
    std::set<std::string> names;
  };
  // kAnyEntry also yields "." and "..". kVisibleEntries drops h.txt, s.txt, HidDir and SysDir but
  // keeps the read-only r.txt.
  const Case cases[] = {
      {readerdata::kAnyEntry, {".", "..", "a.txt", "h.txt", "s.txt", "r.txt", "Sub", "HidDir", "SysDir"}},
      {readerdata::kVisibleEntries, {".", "..", "a.txt", "r.txt", "Sub"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> names;
    readerdata::ForEachEntry(root, c.filter, [&](const std::string& name, platform::DWORD attributes) {
      names.insert(name);
      if (name == "h.txt") {
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
      }
      if (name == "s.txt") {
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_SYSTEM);
      }
      // A hidden folder reports both bits together, not just one of them.
      if (name == "HidDir") {
        EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY),
                  static_cast<::DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
      }
      return true;
    });
    // Streaming c.filter names the case that failed.
    EXPECT_EQ(names, c.names) << c.filter;
  }
}

TEST_F(ReaderDataOnDisk, ListingsIncludeEveryKindOfEntry) {
  MakeTree();
  TPathList files;
  // Without recursion only the four files at the top are listed, whatever their attributes; with
  // it, files inside the hidden HidDir are listed too.
  ListFiles(files, root, false);
  EXPECT_EQ(AsSet(files), (std::set<std::string>{dir + "a.txt", dir + "h.txt", dir + "s.txt", dir + "r.txt"}));
  TPathList all;
  ListFiles(all, root, true);
  EXPECT_EQ(AsSet(all), (std::set<std::string>{dir + "a.txt", dir + "h.txt", dir + "s.txt", dir + "r.txt",
                                                dir + "Sub\\x.txt", dir + "Sub\\Deep\\z.txt", dir + "HidDir\\y.txt"}));
  // Separators and a trailing one make no difference.
  std::string slashed = dir;
  for (auto& ch : slashed)
    if (ch == '\\') ch = '/';
  TPathList again;
  ListFiles(again, slashed, true);
  // The vectors are compared, so forward slashes and a trailing separator give the same paths, in
  // backslash form and in the same order.
  EXPECT_EQ(again, all);
}

TEST_F(ReaderDataOnDisk, RecursiveFolderListingIsPreOrder) {
  MakeTree();
  MakeFolder(dir + "Sub\\Deep\\Deeper");
  MakeFolder(dir + "Sub\\Other");
  TPathList tree;
  ListFolders(tree, root, true);
  // Each folder is followed straight away by everything below it.
  TPathList expected;
  // The generic lambda passes itself in to recurse. Each folder is added before its own subfolders
  // are expanded, so the expected list is pre-order with the sibling order of a one-level listing.
  auto expand = [&](auto& self, const std::string& folder) -> void {
    TPathList level;
    ListFolders(level, folder, false);
    for (const auto& sub : level) {
      expected.push_back(sub);
      self(self, sub);
    }
  };
  expand(expand, root);
  EXPECT_EQ(tree, expected);
  EXPECT_EQ(AsSet(tree), (std::set<std::string>{dir + "Sub", dir + "Sub\\Deep", dir + "Sub\\Deep\\Deeper",
                                                 dir + "Sub\\Other", dir + "HidDir", dir + "SysDir"}));
}

// --- Deleting ----------------------------------------------------------------------------------

TEST_F(ReaderDataOnDisk, DeleteFilesInTakesReadOnlyHiddenAndSystemFiles) {
  MakeTree();
  // Only files directly in root go, read-only ones included; subfolders and their contents stay.
  DeleteFilesIn(root);
  for (const char* gone : {"a.txt", "h.txt", "s.txt", "r.txt"}) EXPECT_FALSE(Exists(dir + gone)) << gone;
  for (const char* kept : {"Sub\\x.txt", "Sub\\Deep\\z.txt", "HidDir\\y.txt", "SysDir"})
    EXPECT_TRUE(Exists(dir + kept)) << kept;
}

TEST_F(ReaderDataOnDisk, DeleteFolderTreeKeepsAHiddenSubfolder) {
  MakeTree();
  // The hidden HidDir and the system SysDir survive, so root is never empty and stays; the visible
  // Sub goes with its contents.
  EXPECT_NO_THROW(DeleteFolderTree(root));
  EXPECT_TRUE(Exists(root));
  EXPECT_TRUE(Exists(dir + "HidDir\\y.txt"));
  EXPECT_TRUE(Exists(dir + "SysDir"));
  for (const char* gone : {"a.txt", "h.txt", "s.txt", "r.txt", "Sub"}) EXPECT_FALSE(Exists(dir + gone)) << gone;
  EXPECT_EQ(platform::GetCurrentDirectoryA(), before);
}

TEST_F(ReaderDataOnDisk, DeleteFolderTreeRemovesAVisibleTreeAndRestoresTheCurrentFolder) {
  MakeFile(dir + "T\\ro.txt", "r", FILE_ATTRIBUTE_READONLY);
  MakeFile(dir + "T\\Sub\\h.txt", "h", FILE_ATTRIBUTE_HIDDEN);
  // The current folder is inside the tree being deleted, and the tree still goes.
  ASSERT_TRUE(::SetCurrentDirectoryA((dir + "T\\Sub").c_str()));
  DeleteFolderTree(dir + "T");
  EXPECT_FALSE(Exists(dir + "T"));
  // The old current folder went with the tree: the parent of the deleted folder is current.
  EXPECT_EQ(platform::GetCurrentDirectoryA(), root);
}

TEST_F(ReaderDataOnDisk, DeleteFolderTreeOnAMissingFolder) {
  MakeFile(dir + "keep.txt", "k");
  // A missing folder whose parent exists is no error and touches nothing else.
  EXPECT_NO_THROW(DeleteFolderTree(dir + "Missing"));
  EXPECT_EQ(ReadTestFile(dir + "keep.txt"), "k");
  EXPECT_EQ(platform::GetCurrentDirectoryA(), before);
  try {
    // With the parent missing too, EOSError carries ERROR_FILE_NOT_FOUND; the current folder is
    // restored either way.
    DeleteFolderTree(dir + "NoParent\\Missing");
    ADD_FAILURE() << "no error";
  } catch (const platform::EOSError& e) {
    EXPECT_EQ(e.Code(), static_cast<::DWORD>(ERROR_FILE_NOT_FOUND));
  }
  EXPECT_EQ(platform::GetCurrentDirectoryA(), before);
}

// --- Creating and probing --------------------------------------------------------------------

TEST_F(ReaderDataOnDisk, IsFolderWritableLeavesACreatedEmptyFolder) {
  // The path climbs through the existing "files" folder with "..", and "_mydata_" does not exist
  // yet.
  const std::string data = dir + "Book\\files\\..\\resources\\_mydata_\\";
  MakeFolder(dir + "Book\\files");
  // The probe creates the folder and leaves nothing inside it, as the listing below checks.
  EXPECT_TRUE(IsFolderWritable(data));
  EXPECT_TRUE(Exists(dir + "Book\\resources\\_mydata_"));
  TPathList inside;
  ListFolders(inside, data, true);
  ListFiles(inside, data, true);
  EXPECT_TRUE(inside.empty());
  EXPECT_EQ(platform::GetCurrentDirectoryA(), before);
}

TEST_F(ReaderDataOnDisk, ForceDirectoriesMakesEveryLevel) {
  EXPECT_TRUE(ForceDirectories(dir + "a\\b\\c\\"));
  EXPECT_TRUE(Exists(dir + "a\\b\\c"));
  // A second call on a folder that already exists still succeeds.
  EXPECT_TRUE(ForceDirectories(dir + "a\\b\\c"));
  MakeFile(dir + "file", "f");
  // A file in the way of a level makes it fail.
  EXPECT_FALSE(ForceDirectories(dir + "file\\sub"));
}

// --- Shell folders and file ages ---------------------------------------------------------------

TEST(ReaderDataShell, SpecialAndTemporaryFolders) {
  for (int csidl : {CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_COMMON_APPDATA}) {
    char expected[MAX_PATH] = {};
    ASSERT_EQ(::SHGetFolderPathA(nullptr, csidl, nullptr, 0, expected), S_OK);
    std::string folder = GetSpecialFolder(csidl);
    // Only a trailing separator may differ from what SHGetFolderPathA gives.
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();  // Wine's documents folder
    EXPECT_EQ(folder, expected) << csidl;
  }
  EXPECT_EQ(GetSpecialFolder(0x7F), "");
  // CSIDL_DRIVES has no file-system path, so the text is empty.
  EXPECT_EQ(GetSpecialFolder(CSIDL_DRIVES), "");
  // One byte more than GetTempPathA may fill keeps a terminating zero.
  char temp[MAX_PATH + 1] = {};
  ::GetTempPathA(MAX_PATH, temp);
  EXPECT_EQ(GetTempDir(), temp);
  EXPECT_EQ(GetTempDir().back(), '\\');
}

// FileAge stores seconds halved, so 06 and 07 give the same value 3 and only 08 gives 4;
// IsNewerFile sees plus1 as equal to base and plus2 as newer.
TEST_F(ReaderDataOnDisk, FileAgesInTwoSecondSteps) {
  const FILETIME t = At(2020, 2, 3, 4, 5, 6);
  MakeFileAt(dir + "base.dat", "b", t);
  MakeFileAt(dir + "plus1.dat", "1", Plus(t, 1));
  MakeFileAt(dir + "plus2.dat", "2", Plus(t, 2));
  EXPECT_FALSE(IsNewerFile(dir + "plus1.dat", dir + "base.dat"));
  EXPECT_TRUE(IsNewerFile(dir + "plus2.dat", dir + "base.dat"));
  EXPECT_FALSE(IsNewerFile(dir + "base.dat", dir + "plus2.dat"));
  // A missing second file makes the first count as newer.
  EXPECT_TRUE(IsNewerFile(dir + "base.dat", dir + "missing.dat"));
  EXPECT_EQ(FileAge(dir + "missing.dat"), -1);
  // A folder has no file age: -1, as for a missing file.
  EXPECT_EQ(FileAge(root), -1);
  // The age is the local time of the file.
  FILETIME local{};
  ::FileTimeToLocalFileTime(&t, &local);
  SYSTEMTIME st{};
  ::FileTimeToSystemTime(&local, &st);
  const std::int32_t age = FileAge(dir + "base.dat");
  // Date word: (year-1980)<<9 | month<<5 | day; a local date of 2020-02-03 gives 40<<9 | 2<<5 | 3
  // = 20547.
  EXPECT_EQ((age >> 16) & 0xFFFF, ((st.wYear - 1980) << 9) | (st.wMonth << 5) | st.wDay);
  // Time word: hour<<11 | minute<<5 | second/2; a local 04:05:06 gives 8192 + 160 + 3 = 8355.
  EXPECT_EQ(age & 0xFFFF, (st.wHour << 11) | (st.wMinute << 5) | (st.wSecond / 2));
}

// --- The player's storage, the Customized folder, restore and save -------------------------

std::string SharedObjects() {
  char appData[MAX_PATH] = {};
  ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  return std::string(appData) + "\\Macromedia\\Flash Player\\#SharedObjects";
}

// SetUp empties the player's shared-objects folder so that the storage searches see only what each
// test makes; TearDown removes it and this book's Customized folder.
class FlashStorageOnDisk : public ReaderDataOnDisk {
protected:
  std::string shared = SharedObjects();
  // The process id makes the book's file names differ from one test process to the next.
  std::string bookId = "PWVRT" + std::to_string(::GetCurrentProcessId());

  void SetUp() override {
    ReaderDataOnDisk::SetUp();
    RemoveTree(shared);
  }
  void TearDown() override {
    RemoveTree(shared);
    RemoveTree(GetCustomizedFolder() + "\\" + bookId);
    ReaderDataOnDisk::TearDown();
  }
};

TEST_F(FlashStorageOnDisk, StorageFolderIsTheFirstLocalhostFolder) {
  EXPECT_EQ(FindFlashLocalStorage(), "");
  MakeFolder(shared + "\\B\\localhost");
  MakeFolder(shared + "\\A\\x\\LocalHost");
  TPathList all;
  ListFolders(all, shared, true);
  std::string first;
  // The expected folder is the first in the recursive listing's pre-order whose last name is
  // "localhost", compared ignoring case.
  for (const auto& path : all)
    if (::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, path.substr(path.rfind('\\') + 1).c_str(), -1,
                         "localhost", -1) == CSTR_EQUAL) {
      first = path;
      break;
    }
  EXPECT_EQ(FindFlashLocalStorage(), first);
}

TEST_F(FlashStorageOnDisk, CustomizedFolderUnderApplicationData) {
  char appData[MAX_PATH] = {};
  ::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
  const std::string customized = GetCustomizedFolder();
  EXPECT_EQ(customized, std::string(appData) + "\\QuiroSys\\PWVantroViewer\\Customized");
  // Asking for the folder also creates it.
  EXPECT_TRUE(Exists(customized));
  // No folder of this name is left behind inside it.
  EXPECT_FALSE(Exists(customized + "\\8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502"));
  EXPECT_EQ(platform::GetCurrentDirectoryA(), before);
}

TEST_F(FlashStorageOnDisk, RestoreAndSaveRoundTrip) {
  const std::string storage = shared + "\\8KX2PQ4B\\localhost";
  const std::string perBook = GetCustomizedFolder() + "\\" + bookId;
  MakeFolder(dir + "Book\\files");
  const std::string dataFolder = dir + "Book\\files\\..\\resources\\_mydata_\\";
  const std::string data = dir + "Book\\resources\\_mydata_";
  const std::string notes = "\\" + bookId + "_notes.sol";
  const std::string only = "\\" + bookId + "_only.sol";
  // Stamps: per-book copy t, data copy t+10, player copy t-100; the data copy is the newest of the
  // notes.
  const FILETIME t = At(2023, 1, 2, 3, 4, 6);
  MakeFileAt(perBook + notes, "customized", t);
  MakeFileAt(data + notes, "data", Plus(t, 10));
  MakeFileAt(data + only, "only", t);
  MakeFileAt(storage + notes, "player, old", Plus(t, -100));
  MakeFileAt(storage + "\\other.sol", "other", t);

  // Open: the newest stored copy of each of the book's files goes into the player's storage.
  EXPECT_TRUE(RestoreUserData(dataFolder, bookId, TNewerPlayerFile::Keep));
  EXPECT_EQ(ReadTestFile(storage + notes), "data");
  EXPECT_EQ(ReadTestFile(storage + only), "only");
  EXPECT_EQ(ReadTestFile(storage + "\\other.sol"), "other");
  EXPECT_EQ(FileAge(storage + notes), FileAge(data + notes));

  // The reader writes notes; the close saves them to both stores.
  MakeFileAt(storage + notes, "edited", Plus(t, 100));
  // The writable probe, then ForceDirectories, then SaveUserData, in the order these tests use for
  // a close.
  ASSERT_TRUE(IsFolderWritable(dataFolder));
  ForceDirectories(dataFolder);
  SaveUserData(dataFolder, bookId);
  for (const auto& store : {perBook, data}) {
    EXPECT_EQ(ReadTestFile(store + notes), "edited") << store;
    EXPECT_EQ(ReadTestFile(store + only), "only") << store;
    EXPECT_EQ(FileAge(store + notes), FileAge(storage + notes)) << store;
    // Only the book's files are saved; the player's other.sol stays out of both stores.
    EXPECT_FALSE(Exists(store + "\\other.sol")) << store;
  }

  // A session whose close never ran: the player's newer file stays at the next open, unless it
  // was made during this run.
  MakeFileAt(storage + notes, "unsaved", Plus(t, 200));
  EXPECT_TRUE(RestoreUserData(dataFolder, bookId, TNewerPlayerFile::Keep));
  EXPECT_EQ(ReadTestFile(storage + notes), "unsaved");
  EXPECT_TRUE(RestoreUserData(dataFolder, bookId, TNewerPlayerFile::Replace));
  EXPECT_EQ(ReadTestFile(storage + notes), "edited");
}

// --- Priming with this program as the internal-use instance ----------------------------------

// Copies of this program started by this one that still run. Only this program's image counts:
// Wine reuses process ids, so a system process (explorer.exe) whose parent ended may name this
// process as its parent.
int RunningChildren() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  // Only the file name part of the module path is compared, ignoring case, against each snapshot
  // entry's name.
  const char* self = ::strrchr(path, '\\') ? ::strrchr(path, '\\') + 1 : path;
  int count = 0;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // Only direct children of this process are counted.
  for (BOOL ok = ::Process32First(snapshot, &entry); ok; ok = ::Process32Next(snapshot, &entry))
    if (entry.th32ParentProcessID == ::GetCurrentProcessId() && ::lstrcmpiA(entry.szExeFile, self) == 0) ++count;
  ::CloseHandle(snapshot);
  return count;
}

// Polls every 100 ms, 10 times a second (10 seconds makes 100 polls), then checks once more after
// the last sleep.
bool WaitUntil(const std::function<bool()>& done, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    if (done()) return true;
    ::Sleep(100);
  }
  return done();
}

TEST_F(FlashStorageOnDisk, PrimingWaitsForTheChildToMakeTheFolderAndEndsIt) {
  const auto start = std::chrono::steady_clock::now();
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "rd_prime");
  // The child makes XYZ\localhost after 300 ms and then sleeps 120 seconds; PrimeFlashStorage must
  // return well before that sleep ends.
  const bool primed = PrimeFlashStorage();
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(primed);
  EXPECT_LT(seconds, 60.0);
  // The environment variable was cleared right after priming, so no process started later takes
  // the rd_prime child mode.
  EXPECT_EQ(FindFlashLocalStorage(), shared + "\\XYZ\\localhost");
  // The child was this program, started with the internal-use switch as its only argument.
  EXPECT_EQ(ReadTestFile(shared + "\\XYZ\\child.txt"), platform::GetModuleFileNameA() + "\n/internalUse=1\n");
  // Priming ended the sleeping child instead of waiting out its sleep.
  EXPECT_TRUE(WaitUntil([] { return RunningChildren() == 0; }, 10));
}

// MakeFolder makes each "movie.swf" a folder, so the tree already holds 30 sites before the child
// adds XYZ\localhost.
TEST_F(FlashStorageOnDisk, PrimingSeesAFolderThatAppearsBelowAnExistingTree) {
  // The shared-objects folder is there, holding other sites: it is watched itself.
  for (int i = 0; i < 30; ++i) MakeFolder(shared + "\\site" + std::to_string(i) + "\\movie.swf");
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "rd_prime");
  const bool primed = PrimeFlashStorage();
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  EXPECT_TRUE(primed);
  EXPECT_EQ(FindFlashLocalStorage(), shared + "\\XYZ\\localhost");
  EXPECT_TRUE(WaitUntil([] { return RunningChildren() == 0; }, 10));
}

TEST_F(FlashStorageOnDisk, AFreshFileMadeWhilePrimingGivesWayToTheStoredNotes) {
  const std::string perBook = GetCustomizedFolder() + "\\" + bookId;
  MakeFolder(dir + "Book\\files");
  const std::string dataFolder = dir + "Book\\files\\..\\resources\\_mydata_\\";
  const std::string data = dir + "Book\\resources\\_mydata_";
  const std::string notes = "\\" + bookId + "_notes.sol";
  const FILETIME t = At(2023, 1, 2, 3, 4, 6);
  // Both stores hold the same notes with the same stamp t; the child's empty file is stamped
  // later.
  MakeFileAt(perBook + notes, "stored notes", t);
  MakeFileAt(data + notes, "stored notes", t);
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "rd_prime_fresh_file");
  ::SetEnvironmentVariableA("PWV_TEST_BOOKID", bookId.c_str());
  // The child makes localhost with an empty notes file of this book during the priming here; the
  // stored notes must still end up in the player's storage.
  RestoreUserDataAtOpen(dataFolder, bookId);
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  ::SetEnvironmentVariableA("PWV_TEST_BOOKID", nullptr);
  const std::string storage = FindFlashLocalStorage();
  ASSERT_EQ(storage, shared + "\\XYZ\\localhost");
  EXPECT_EQ(ReadTestFile(storage + notes), "stored notes");
  EXPECT_TRUE(WaitUntil([] { return RunningChildren() == 0; }, 10));
  // The close saves what the player holds: the notes stay.
  ASSERT_TRUE(IsFolderWritable(dataFolder));
  ForceDirectories(dataFolder);
  // Saving copies the player's files back, so the empty file must not have survived, or it would
  // overwrite both stores.
  SaveUserData(dataFolder, bookId);
  EXPECT_EQ(ReadTestFile(perBook + notes), "stored notes");
  EXPECT_EQ(ReadTestFile(data + notes), "stored notes");
}

TEST_F(FlashStorageOnDisk, ProgramPathWithBlanksStartsTheRightProgram) {
  // A copy of this program in a folder with a blank, and beside that folder a program whose name
  // is the folder name's first word, which an unquoted command line would start instead.
  const std::string copy = dir + "pwv prime\\win32_tests.exe";
  MakeFolder(dir + "pwv prime");
  const std::string self = platform::GetModuleFileNameA();
  // "pwv.exe" sits beside the "pwv prime" folder, so a command line that is not quoted would start
  // it instead of the copy.
  ASSERT_TRUE(::CopyFileA(self.c_str(), copy.c_str(), FALSE));
  ASSERT_TRUE(::CopyFileA(self.c_str(), (dir + "pwv.exe").c_str(), FALSE));
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "rd_prime_parent");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::string line = "\"" + copy + "\"";
  const BOOL started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &info);
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  ASSERT_TRUE(started);
  // The child runs rd_prime_parent, which primes from the copy; 0 means PrimeFlashStorage
  // succeeded, and 99 stays if no exit code could be read.
  EXPECT_EQ(::WaitForSingleObject(info.hProcess, 90000), static_cast<::DWORD>(WAIT_OBJECT_0));
  ::DWORD code = 99;
  ::GetExitCodeProcess(info.hProcess, &code);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  EXPECT_EQ(code, 0u);
  const std::string record = ReadTestFile(shared + "\\XYZ\\child.txt");
  // The inner instance's first record line is its module path, which must be the copy in the
  // folder with the blank.
  EXPECT_EQ(record.substr(0, record.find('\n')), copy);
  EXPECT_NE(record.find("\n/internalUse=1\n"), std::string::npos) << record;
  // The ended instance lets go of its program file before the folder is removed.
  EXPECT_TRUE(WaitUntil([&] { return ::DeleteFileA(copy.c_str()) != FALSE; }, 10));
}

}  // namespace
