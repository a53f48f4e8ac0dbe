// The file and folder operations for real, in a scratch folder: return values and last errors
// together, one table per operation.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/FileSystem.h"
#include "support/TestFiles.h"

namespace {

// The result one table row expects; when ok is true the error is never read, so rows put 0 there.
struct Outcome {
  bool ok;
  ::DWORD error;  // checked when the call fails
};

// One row of an operation's table: label tags the failure messages, and call wraps one platform
// call as a bool, getters included, by comparing their result with INVALID_FILE_ATTRIBUTES or a
// mask.
struct Case {
  const char* label;
  std::function<bool()> call;
  Outcome expected;
};

// Seeds the last error with a marker first, so a failing call that never sets an error shows the
// marker and not a code left by an earlier row; the error is read straight after the call, before
// the EXPECT macros run.
void Check(const Case& c) {
  ::SetLastError(0xDEAD);
  const bool ok = c.call();
  const ::DWORD error = ::GetLastError();
  EXPECT_EQ(ok, c.expected.ok) << c.label;
  if (!c.expected.ok) {
    EXPECT_EQ(error, c.expected.error) << c.label;
  }
}

// Holds a file open without sharing, as another program would.
struct Lock {
  // Holds INVALID_HANDLE_VALUE when the open fails, for example on a missing file; the destructor
  // then has nothing to close.
  HANDLE h;
  // Share mode 0 makes every other open of the file fail with ERROR_SHARING_VIOLATION for as long
  // as this object lives, which the locked rows below rely on.
  explicit Lock(const std::string& path)
      : h(::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~Lock() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

// Each test gets its own scratch folder; dir ends with a separator, so names are appended to it
// directly, as in dir + "a.txt".
class Win32FileSystem : public testing::Test {
protected:
  std::string dir;
  void SetUp() override { dir = testsupport::ScratchFolder(); }
  // The current folder cannot be removed, so it is moved away first, and read-only attributes that
  // tests leave behind are cleared before RemoveScratch deletes the folder.
  void TearDown() override {
    ::SetCurrentDirectoryA("C:\\");
    for (const char* name : {"ro.txt", "ro", "sub\\ro.txt"})
      ::SetFileAttributesA((dir + name).c_str(), FILE_ATTRIBUTE_NORMAL);
    testsupport::RemoveScratch(dir);
  }
};

// Within an existing folder a pattern with no match fails with ERROR_FILE_NOT_FOUND, while a
// pattern under a missing folder fails with ERROR_PATH_NOT_FOUND.
TEST_F(Win32FileSystem, FindFirstNextClose) {
  testsupport::WriteTestFile(dir + "a.txt", "a");
  ::CreateDirectoryA((dir + "sub").c_str(), nullptr);
  platform::FindData data;
  {
    platform::FindHandle none = platform::FindFirstFileA(dir + "missing\\*.*", data);
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_PATH_NOT_FOUND));
    none = platform::FindFirstFileA(dir + "*.zzz", data);
    EXPECT_FALSE(none.Valid());
    EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_FILE_NOT_FOUND));
  }
  platform::FindHandle search = platform::FindFirstFileA(dir + "*.*", data);
  ASSERT_TRUE(search.Valid());
  std::set<std::string> names;
  // A do-while, because FindFirstFileA has already filled data with the first entry.
  do {
    names.insert(data.cFileName);
    // Every entry except a.txt, that is ".", ".." and sub, must carry the folder bit.
    const bool folder = data.cFileName != "a.txt";
    EXPECT_EQ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, folder) << data.cFileName;
  } while (platform::FindNextFileA(search, data));
  // The false from FindNextFileA ends the loop; ERROR_NO_MORE_FILES shows that it stopped after
  // the last entry and not on an error.
  EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_EQ(names, (std::set<std::string>{".", "..", "a.txt", "sub"}));
  EXPECT_TRUE(platform::FindClose(search));
  // FindClose leaves the handle invalid.
  EXPECT_FALSE(search.Valid());
  // A plain name finds that one entry.
  platform::FindHandle one = platform::FindFirstFileA(dir + "A.TXT", data);
  ASSERT_TRUE(one.Valid());
  // The match ignores case, but the name comes back in the case it was stored with.
  EXPECT_EQ(data.cFileName, "a.txt");
}

// The rows run in order and depend on each other: the read-back row sees the attributes the first
// row set, and the third row clears the read-only bit again.
TEST_F(Win32FileSystem, Attributes) {
  testsupport::WriteTestFile(dir + "f.txt", "f");
  const std::string f = dir + "f.txt";
  const Case cases[] = {
      {"set hidden and read-only",
       [&] { return platform::SetFileAttributesA(f, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY); }, {true, 0}},
      {"read back",
       [&] {
         // Only these bits are compared, so bits the system adds by itself, such as archive, do
         // not break the comparison.
         const ::DWORD kinds = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DIRECTORY;
         return (platform::GetFileAttributesA(f) & kinds) == (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
       },
       {true, 0}},
      {"set normal", [&] { return platform::SetFileAttributesA(f, FILE_ATTRIBUTE_NORMAL); }, {true, 0}},
      {"set on a missing file", [&] { return platform::SetFileAttributesA(dir + "no.txt", 0); },
       {false, ERROR_FILE_NOT_FOUND}},
      {"read a missing file", [&] { return platform::GetFileAttributesA(dir + "no.txt") != INVALID_FILE_ATTRIBUTES; },
       {false, ERROR_FILE_NOT_FOUND}},
      {"read below a missing folder",
       [&] { return platform::GetFileAttributesA(dir + "no\\x.txt") != INVALID_FILE_ATTRIBUTES; },
       {false, ERROR_PATH_NOT_FOUND}},
      {"folder", [&] { return (platform::GetFileAttributesA(dir) & FILE_ATTRIBUTE_DIRECTORY) != 0; }, {true, 0}},
  };
  // Rows run in array order, and each one gets a fresh marker in the last error.
  for (const auto& c : cases) Check(c);
}

// Hidden and system files delete normally, but read-only files and folders are both refused with
// ERROR_ACCESS_DENIED.
TEST_F(Win32FileSystem, DeleteFiles) {
  testsupport::WriteTestFile(dir + "f.txt", "f");
  testsupport::WriteTestFile(dir + "ro.txt", "r");
  testsupport::WriteTestFile(dir + "hid.txt", "h");
  testsupport::WriteTestFile(dir + "locked.txt", "l");
  ::SetFileAttributesA((dir + "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  ::SetFileAttributesA((dir + "hid.txt").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  ::CreateDirectoryA((dir + "sub").c_str(), nullptr);
  // Taken before the table, so the lock is held while every row runs.
  Lock lock(dir + "locked.txt");
  // Order matters: the missing-file row deletes f.txt a second time, after the first row has
  // already removed it.
  const Case cases[] = {
      {"plain file", [&] { return platform::DeleteFileA(dir + "f.txt"); }, {true, 0}},
      {"hidden system file", [&] { return platform::DeleteFileA(dir + "hid.txt"); }, {true, 0}},
      {"read-only file", [&] { return platform::DeleteFileA(dir + "ro.txt"); }, {false, ERROR_ACCESS_DENIED}},
      {"folder", [&] { return platform::DeleteFileA(dir + "sub"); }, {false, ERROR_ACCESS_DENIED}},
      {"missing file", [&] { return platform::DeleteFileA(dir + "f.txt"); }, {false, ERROR_FILE_NOT_FOUND}},
      {"locked file", [&] { return platform::DeleteFileA(dir + "locked.txt"); }, {false, ERROR_SHARING_VIOLATION}},
  };
  for (const auto& c : cases) Check(c);
  // Refused deletes leave the files in place; ro.txt keeps its read-only bit until TearDown clears
  // it.
  EXPECT_TRUE(platform::FileExists(dir + "ro.txt"));
  EXPECT_TRUE(platform::FileExists(dir + "locked.txt"));
}

TEST_F(Win32FileSystem, CreateAndRemoveFolders) {
  testsupport::WriteTestFile(dir + "full\\f.txt", "f");
  ::CreateDirectoryA((dir + "ro").c_str(), nullptr);
  ::SetFileAttributesA((dir + "ro").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY);
  ::CreateDirectoryA((dir + "cur").c_str(), nullptr);
  // The "again" and "remove missing" rows reuse an earlier row's name, so they depend on array
  // order; because dir already ends with a separator, the doubled-separator row passes two
  // separators in a row, and that is accepted.
  const Case cases[] = {
      {"new folder", [&] { return platform::CreateDirectoryA(dir + "new"); }, {true, 0}},
      {"again", [&] { return platform::CreateDirectoryA(dir + "new"); }, {false, ERROR_ALREADY_EXISTS}},
      {"missing parent", [&] { return platform::CreateDirectoryA(dir + "no\\new"); }, {false, ERROR_PATH_NOT_FOUND}},
      {"doubled separator", [&] { return platform::CreateDirectoryA(dir + "\\doubled"); }, {true, 0}},
      {"remove empty", [&] { return platform::RemoveDirectoryA(dir + "new"); }, {true, 0}},
      {"remove missing", [&] { return platform::RemoveDirectoryA(dir + "new"); }, {false, ERROR_FILE_NOT_FOUND}},
      {"remove non-empty", [&] { return platform::RemoveDirectoryA(dir + "full"); }, {false, ERROR_DIR_NOT_EMPTY}},
      // The read-only bit is not honoured on folders.
      {"remove read-only", [&] { return platform::RemoveDirectoryA(dir + "ro"); }, {true, 0}},
  };
  for (const auto& c : cases) Check(c);
  // The refused remove keeps the folder together with its file.
  EXPECT_TRUE(platform::FileExists(dir + "full\\f.txt"));
}

TEST_F(Win32FileSystem, CopyFiles) {
  testsupport::WriteTestFile(dir + "src.txt", "source");
  testsupport::WriteTestFile(dir + "old.txt", "old");
  testsupport::WriteTestFile(dir + "locked.txt", "locked");
  testsupport::WriteTestFile(dir + "lockedsrc.txt", "locked source");
  // (A read-only target is not tried: Wine run as root overwrites it.)
  // A source time of its own, to see it carried over.
  FILETIME when{};
  // The SYSTEMTIME fields are, in order, year, month, day of week, day, hour, minute, second and
  // milliseconds; SystemTimeToFileTime ignores the day of week.
  SYSTEMTIME st{2011, 5, 0, 6, 7, 8, 10, 0};
  ::SystemTimeToFileTime(&st, &when);
  {
    // Opened only with FILE_WRITE_ATTRIBUTES, which is enough to set the last-write time, and
    // closed again before any row copies the source.
    HANDLE h = ::CreateFileA((dir + "src.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ::SetFileTime(h, nullptr, nullptr, &when);
    ::CloseHandle(h);
  }
  Lock lockTarget(dir + "locked.txt");
  Lock lockSource(dir + "lockedsrc.txt");
  const std::string src = dir + "src.txt";
  // A copy refuses an existing target with ERROR_FILE_EXISTS, not the ERROR_ALREADY_EXISTS that
  // CreateDirectoryA and MoveFileExA give; the refusing row targets new.txt, which the first row
  // made.
  const Case cases[] = {
      {"new target", [&] { return platform::CopyFileA(src, dir + "new.txt", false); }, {true, 0}},
      {"replace", [&] { return platform::CopyFileA(src, dir + "old.txt", false); }, {true, 0}},
      {"refuse to replace", [&] { return platform::CopyFileA(src, dir + "new.txt", true); }, {false, ERROR_FILE_EXISTS}},
      {"missing source", [&] { return platform::CopyFileA(dir + "no.txt", dir + "x.txt", false); },
       {false, ERROR_FILE_NOT_FOUND}},
      {"missing target folder", [&] { return platform::CopyFileA(src, dir + "no\\x.txt", false); },
       {false, ERROR_PATH_NOT_FOUND}},
      {"locked target", [&] { return platform::CopyFileA(src, dir + "locked.txt", false); },
       {false, ERROR_SHARING_VIOLATION}},
      {"locked source", [&] { return platform::CopyFileA(dir + "lockedsrc.txt", dir + "y.txt", false); },
       {false, ERROR_SHARING_VIOLATION}},
  };
  for (const auto& c : cases) Check(c);
  // The replace row overwrote the old content.
  EXPECT_EQ(platform::LoadFileToMemory(dir + "old.txt"), "source");
  platform::FindData data;
  platform::FindHandle copy = platform::FindFirstFileA(dir + "new.txt", data);
  ASSERT_TRUE(copy.Valid());
  // ftLastWriteTime is a single 64-bit value, so the FILETIME halves are joined as high << 32 |
  // low; equality shows that the copy keeps the source's write time.
  EXPECT_EQ(data.ftLastWriteTime, (static_cast<platform::FILETIME64>(when.dwHighDateTime) << 32) | when.dwLowDateTime);
}

TEST_F(Win32FileSystem, CurrentFolder) {
  // Kept so the test can return to it at the end.
  const std::string before = platform::GetCurrentDirectoryA();
  EXPECT_FALSE(before.empty());
  // A missing last part fails with ERROR_FILE_NOT_FOUND, while a missing folder before it fails
  // with ERROR_PATH_NOT_FOUND.
  const Case cases[] = {
      {"missing", [&] { return platform::SetCurrentDirectoryA(dir + "no"); }, {false, ERROR_FILE_NOT_FOUND}},
      {"missing parent", [&] { return platform::SetCurrentDirectoryA(dir + "no\\no"); }, {false, ERROR_PATH_NOT_FOUND}},
      {"scratch", [&] { return platform::SetCurrentDirectoryA(dir); }, {true, 0}},
  };
  for (const auto& c : cases) Check(c);
  std::string expected = dir;
  // GetCurrentDirectoryA reports the folder without the trailing separator that dir carries.
  expected.pop_back();
  EXPECT_EQ(platform::GetCurrentDirectoryA(), expected);
  ::CreateDirectoryA((dir + "cur").c_str(), nullptr);
  ASSERT_TRUE(platform::SetCurrentDirectoryA(dir + "cur"));
  // The current folder cannot be removed.
  EXPECT_FALSE(platform::RemoveDirectoryA(dir + "cur"));
  // Restoring here leaves cur free again; TearDown moves the current folder away in any case.
  EXPECT_TRUE(platform::SetCurrentDirectoryA(before));
}

TEST_F(Win32FileSystem, TemporaryFolderAndTimes) {
  const std::string temp = platform::GetTempPathA();
  ASSERT_FALSE(temp.empty());
  // Unlike the current folder, the temporary path ends with a separator.
  EXPECT_EQ(temp.back(), '\\');
  SYSTEMTIME st{2019, 4, 0, 18, 10, 20, 31, 0};
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  const platform::FILETIME64 utc = (static_cast<platform::FILETIME64>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  platform::FILETIME64 local = 0;
  // Only the success of the local conversion is checked, since its result depends on the machine's
  // time zone.
  EXPECT_TRUE(platform::FileTimeToLocalFileTime(utc, local));
  std::uint16_t date = 0, time = 0;
  EXPECT_TRUE(platform::FileTimeToDosDateTime(utc, date, time));
  // The date packs year minus 1980 from bit 9 up, the month in bits 5 to 8 and the day in bits 0
  // to 4; the time packs hours from bit 11 up, minutes in bits 5 to 10 and seconds halved in bits
  // 0 to 4, so 31 seconds is stored as 15.
  EXPECT_EQ(date, ((2019 - 1980) << 9) | (4 << 5) | 18);
  EXPECT_EQ(time, (10 << 11) | (20 << 5) | 15);
  // A time before 1980 has no DOS form, so the conversion fails.
  SYSTEMTIME old{1979, 12, 0, 31, 0, 0, 0, 0};
  ::SystemTimeToFileTime(&old, &ft);
  EXPECT_FALSE(platform::FileTimeToDosDateTime(
      (static_cast<platform::FILETIME64>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, date, time));
}

TEST_F(Win32FileSystem, WholeFiles) {
  // The embedded NUL, with three bytes in all, checks that reading is not cut short at the first
  // zero byte.
  testsupport::WriteTestFile(dir + "f.bin", std::string("a\0b", 3));
  ::CreateDirectoryA((dir + "sub").c_str(), nullptr);
  EXPECT_TRUE(platform::FileExists(dir + "f.bin"));
  // FileExists is false for a folder.
  EXPECT_FALSE(platform::FileExists(dir + "sub"));
  EXPECT_FALSE(platform::FileExists(dir + "no.bin"));
  EXPECT_EQ(platform::LoadFileToMemory(dir + "f.bin"), std::string("a\0b", 3));
  // Failures arrive as EOSError carrying the system code; ADD_FAILURE is reached only if nothing
  // is thrown.
  try {
    platform::LoadFileToMemory(dir + "no.bin");
    ADD_FAILURE() << "no error";
  } catch (const platform::EOSError& e) {
    EXPECT_EQ(e.Code(), static_cast<::DWORD>(ERROR_FILE_NOT_FOUND));
  }
  // The share-0 lock makes the read's own open fail with ERROR_SHARING_VIOLATION.
  Lock lock(dir + "f.bin");
  try {
    platform::LoadFileToMemory(dir + "f.bin");
    ADD_FAILURE() << "no error";
  } catch (const platform::EOSError& e) {
    EXPECT_EQ(e.Code(), static_cast<::DWORD>(ERROR_SHARING_VIOLATION));
  }
}

TEST_F(Win32FileSystem, SaveWholeFiles) {
  // old.bin is longer than the nine new bytes, so the exact match at the end shows that the
  // replaced file was truncated and not only overwritten at its start.
  testsupport::WriteTestFile(dir + "old.bin", "a longer old content");
  testsupport::WriteTestFile(dir + "locked.bin", "locked");
  // (A hidden or read-only target is not tried: Windows refuses it, Wine run as root replaces it.)
  ::CreateDirectoryA((dir + "sub").c_str(), nullptr);
  Lock lock(dir + "locked.bin");
  const std::string bytes("new\0bytes", 9);
  const Case cases[] = {
      {"new file", [&] { return platform::SaveMemoryToFile(dir + "new.bin", bytes); }, {true, 0}},
      {"replaced, shorter", [&] { return platform::SaveMemoryToFile(dir + "old.bin", bytes); }, {true, 0}},
      {"empty", [&] { return platform::SaveMemoryToFile(dir + "empty.bin", ""); }, {true, 0}},
      {"missing folder", [&] { return platform::SaveMemoryToFile(dir + "no\\x.bin", bytes); },
       {false, ERROR_PATH_NOT_FOUND}},
      {"locked", [&] { return platform::SaveMemoryToFile(dir + "locked.bin", bytes); },
       {false, ERROR_SHARING_VIOLATION}},
      {"a folder", [&] { return platform::SaveMemoryToFile(dir + "sub", bytes); }, {false, ERROR_ACCESS_DENIED}},
  };
  for (const auto& c : cases) Check(c);
  EXPECT_EQ(platform::LoadFileToMemory(dir + "new.bin"), bytes);
  EXPECT_EQ(platform::LoadFileToMemory(dir + "old.bin"), bytes);
  // Saving nothing still creates the file, empty.
  EXPECT_EQ(platform::LoadFileToMemory(dir + "empty.bin"), "");
}

// A move over an existing file replaces it whole; the moved file keeps its bytes and time.
TEST_F(Win32FileSystem, MoveFilesOverTheirTargets) {
  // The row that must not replace uses MOVEFILE_WRITE_THROUGH alone, without the replace flag.
  const ::DWORD replace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  // Each source holds its own text, "new " plus its name, so the final contents show which file
  // landed where.
  for (const char* name : {"a.tmp", "b.tmp", "c.tmp", "d.tmp", "e.tmp", "f.tmp"})
    testsupport::WriteTestFile(dir + name, std::string("new ") + name);
  testsupport::WriteTestFile(dir + "old.bin", "a longer old content");
  testsupport::WriteTestFile(dir + "kept.bin", "kept");
  testsupport::WriteTestFile(dir + "locked.bin", "locked");
  ::CreateDirectoryA((dir + "sub").c_str(), nullptr);
  // Taken before the table, so the target stays held open while every row runs.
  Lock lock(dir + "locked.bin");
  // Replacing a file held open and replacing a folder both fail with ERROR_ACCESS_DENIED, unlike
  // DeleteFileA and CopyFileA, which report the lock as ERROR_SHARING_VIOLATION; a refused replace
  // gives ERROR_ALREADY_EXISTS.
  const Case cases[] = {
      {"over an old file", [&] { return platform::MoveFileExA(dir + "a.tmp", dir + "old.bin", replace); }, {true, 0}},
      {"to a new name", [&] { return platform::MoveFileExA(dir + "b.tmp", dir + "new.bin", replace); }, {true, 0}},
      {"over a file, without replacing",
       [&] { return platform::MoveFileExA(dir + "c.tmp", dir + "kept.bin", MOVEFILE_WRITE_THROUGH); },
       {false, ERROR_ALREADY_EXISTS}},
      {"over a file held open", [&] { return platform::MoveFileExA(dir + "d.tmp", dir + "locked.bin", replace); },
       {false, ERROR_ACCESS_DENIED}},
      {"over a folder", [&] { return platform::MoveFileExA(dir + "e.tmp", dir + "sub", replace); },
       {false, ERROR_ACCESS_DENIED}},
      {"into a missing folder", [&] { return platform::MoveFileExA(dir + "f.tmp", dir + "no\\x.bin", replace); },
       {false, ERROR_PATH_NOT_FOUND}},
      {"a missing file", [&] { return platform::MoveFileExA(dir + "gone.tmp", dir + "x.bin", replace); },
       {false, ERROR_FILE_NOT_FOUND}},
  };
  for (const auto& c : cases) Check(c);
  EXPECT_EQ(platform::LoadFileToMemory(dir + "old.bin"), "new a.tmp");
  EXPECT_EQ(platform::LoadFileToMemory(dir + "new.bin"), "new b.tmp");
  // A successful move leaves no source behind.
  EXPECT_FALSE(platform::FileExists(dir + "a.tmp"));
  // The ones refused are left as they were, source and target.
  EXPECT_EQ(platform::LoadFileToMemory(dir + "kept.bin"), "kept");
  EXPECT_EQ(platform::LoadFileToMemory(dir + "c.tmp"), "new c.tmp");
  EXPECT_EQ(platform::LoadFileToMemory(dir + "d.tmp"), "new d.tmp");
  EXPECT_TRUE(platform::DirectoryExists(dir + "sub"));
}

}  // namespace
