// File-system helpers on the simulated volume: listings, attribute clearing, deleting, folder
// creation, the writable probe and the shell folders.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimShell.h"
#include "readerdata/FileHelpers.h"

namespace {

// Attribute bits as the simulated volume stores them; expectations compare whole attribute values,
// so every bit an entry carries has to appear in them.
constexpr platform::DWORD kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kDir = 0x10, kArchive = 0x20;

// C:\T holds files and folders whose names sort differently from the order they were made in.
void MakeTree() {
  // b.txt is made before folder A, so a listing in creation order would differ from the name order
  // the expectations use.
  sim::AddFile("C:\\T\\b.txt", "b");
  sim::AddFolder("C:\\T\\A");
  sim::AddFile("C:\\T\\A\\a1.txt", "a1");
  sim::AddFolder("C:\\T\\A\\Deep");
  sim::AddFile("C:\\T\\A\\Deep\\d.txt", "d");
  // Hid and Sys carry the hidden and system bits: both listings include them, but DeleteFolderTree
  // leaves them in place.
  sim::AddFolder("C:\\T\\Hid", kDir | kHidden);
  sim::AddFile("C:\\T\\Hid\\h.txt", "h");
  sim::AddFolder("C:\\T\\Sys", kDir | kSystem);
  // c.txt carries hidden, system and read-only bits as well as archive, to show that file listings
  // and deletions do not skip such files.
  sim::AddFile("C:\\T\\c.txt", "c", sim::kDefaultTime, kArchive | kHidden | kSystem | kReadOnly);
}

// A is followed at once by its own subfolder Deep and only then by its sibling Hid, so each
// folder's subtree comes right after it, and siblings come in name order.
TEST(ListFolders, RecursiveIsPreOrderWithHiddenAndSystemFolders) {
  MakeTree();
  TPathList list;
  ListFolders(list, "C:\\T", true);
  EXPECT_EQ(list, (TPathList{"C:\\T\\A", "C:\\T\\A\\Deep", "C:\\T\\Hid", "C:\\T\\Sys"}));
}

// All four spellings of the root, with or without a trailing separator and with forward slashes,
// must give backslash paths with a single separator; the flat listing leaves Deep out.
TEST(ListFolders, SeparatorFormsGiveTheSameEntries) {
  MakeTree();
  for (const char* folder : {"C:\\T", "C:\\T\\", "C:/T", "C:/T/"}) {
    TPathList list;
    ListFolders(list, folder, false);
    EXPECT_EQ(list, (TPathList{"C:\\T\\A", "C:\\T\\Hid", "C:\\T\\Sys"})) << folder;
  }
}

// Folders A, Hid and Sys are not files and are left out, while c.txt is listed despite its hidden,
// system and read-only bits.
TEST(ListFiles, FlatListsOnlyTheFolderOwnFilesOfEveryKind) {
  MakeTree();
  TPathList list;
  ListFiles(list, "C:/T/", false);
  EXPECT_EQ(list, (TPathList{"C:\\T\\b.txt", "C:\\T\\c.txt"}));
}

// Entries come in name order, and each folder's files are put in where that folder's name sorts:
// A's files come before b.txt and Hid's after c.txt, while Sys adds nothing because it has no
// files.
TEST(ListFiles, RecursiveDescendsAtEachFolderPlace) {
  MakeTree();
  TPathList list;
  ListFiles(list, "C:\\T", true);
  EXPECT_EQ(list, (TPathList{"C:\\T\\A\\a1.txt", "C:\\T\\A\\Deep\\d.txt", "C:\\T\\b.txt",
                             "C:\\T\\c.txt", "C:\\T\\Hid\\h.txt"}));
}

// A missing folder adds nothing and raises nothing; the list is appended to and never cleared, so
// listing A twice gives a1.txt twice.
TEST(ListFiles, AppendsToTheCallersListAndIgnoresAMissingFolder) {
  MakeTree();
  TPathList list{"kept"};
  ListFiles(list, "C:\\Missing", true);
  ListFolders(list, "C:\\Missing", true);
  EXPECT_EQ(list, TPathList{"kept"});
  ListFiles(list, "C:\\T\\A", false);
  ListFiles(list, "C:\\T\\A", false);
  EXPECT_EQ(list, (TPathList{"kept", "C:\\T\\A\\a1.txt", "C:\\T\\A\\a1.txt"}));
}

// The mask is cleared only as a whole: in the third case read-only is in the mask and set on the
// file, but hidden is not set, so the file keeps its read-only bit.
TEST(ClearFileAttr, ClearsOnlyWhenEveryBitOfTheMaskIsSet) {
  struct Case {
    platform::DWORD before;
    std::uint16_t mask;
    platform::DWORD after;
  };
  const Case cases[] = {
      {kArchive | kReadOnly, kReadOnly, kArchive},
      {kArchive | kReadOnly | kHidden, kReadOnly | kHidden, kArchive},
      {kArchive | kReadOnly, kReadOnly | kHidden, kArchive | kReadOnly},  // hidden missing
      {kArchive, kReadOnly, kArchive},
  };
  for (const auto& c : cases) {
    // Each pass makes the file again with the case's starting attributes, so the previous pass's
    // clearing does not carry over.
    sim::AddFile("C:\\f.txt", "x", sim::kDefaultTime, c.before);
    ClearFileAttr("C:\\f.txt", c.mask);
    EXPECT_EQ(sim::Attributes("C:\\f.txt"), c.after) << c.before << "/" << c.mask;
  }
  // A missing path changes nothing and raises nothing.
  ClearFileAttr("C:\\nothing.txt", kReadOnly);
  // The call on a missing path does not create it.
  EXPECT_FALSE(sim::Exists("C:\\nothing.txt"));
}

// After MakeTree, C:\T and C:\T\A are given the read-only bit again; only the files directly in
// C:\T (b.txt and the read-only, hidden, system c.txt) are removed.
TEST(DeleteFilesIn, DeletesEveryFileButNothingBelowSubfolders) {
  MakeTree();
  // Adding an existing folder again only changes its attributes; its contents stay, as the listing
  // below shows.
  sim::AddFolder("C:\\T\\A", kDir | kReadOnly);
  sim::AddFolder("C:\\T", kDir | kReadOnly);
  DeleteFilesIn("C:\\T");
  EXPECT_EQ(sim::ListTree("C:\\T"),
            (std::vector<std::string>{"C:\\T\\A", "C:\\T\\A\\a1.txt", "C:\\T\\A\\Deep", "C:\\T\\A\\Deep\\d.txt",
                                      "C:\\T\\Hid", "C:\\T\\Hid\\h.txt", "C:\\T\\Sys"}));
  // Folder entries, "." (the folder itself) included, lose their read-only bit on the way.
  EXPECT_EQ(sim::Attributes("C:\\T\\A"), kDir);
  EXPECT_EQ(sim::Attributes("C:\\T"), kDir);
}

// b.txt is locked, yet c.txt after it is still deleted, so one failed deletion does not stop the
// loop.
TEST(DeleteFilesIn, LeavesALockedFileAndGoesOn) {
  sim::AddFile("C:\\T\\a.txt", "a");
  sim::AddFile("C:\\T\\b.txt", "b");
  sim::AddFile("C:\\T\\c.txt", "c");
  sim::SetLocked("C:\\T\\b.txt", true);
  DeleteFilesIn("C:\\T");
  EXPECT_EQ(sim::ListTree("C:\\T"), std::vector<std::string>{"C:\\T\\b.txt"});
  // A missing folder is accepted, and the test fails if this call raises.
  DeleteFilesIn("C:\\Missing");
}

// The hidden and system subfolders are skipped, so C:\T is not empty and stays; A, Deep and every
// visible file, read-only c.txt included, are gone.
TEST(DeleteFolderTree, KeepsHiddenAndSystemSubfoldersAndSoTheFolder) {
  MakeTree();
  DeleteFolderTree("C:\\T");
  EXPECT_EQ(sim::ListTree("C:\\T"), (std::vector<std::string>{"C:\\T\\Hid", "C:\\T\\Hid\\h.txt", "C:\\T\\Sys"}));
}

// Only hidden folders are kept: the hidden file y.txt goes, read-only bits on files and folders do
// not block the removal, and the parent C:\P stays.
TEST(DeleteFolderTree, RemovesAVisibleTreeWithReadOnlyFilesAndFolders) {
  sim::AddFile("C:\\P\\T\\x.txt", "x", sim::kDefaultTime, kArchive | kReadOnly);
  sim::AddFile("C:\\P\\T\\Sub\\y.txt", "y", sim::kDefaultTime, kArchive | kHidden);
  sim::AddFolder("C:\\P\\T\\Sub", kDir | kReadOnly);
  sim::AddFolder("C:\\P\\T", kDir | kReadOnly);
  DeleteFolderTree("C:\\P\\T");
  EXPECT_FALSE(sim::Exists("C:\\P\\T"));
  EXPECT_TRUE(sim::IsFolder("C:\\P"));
}

// free.txt is deleted, but the locked file keeps Sub and so C:\T in place with its content
// unchanged, and no exception escapes.
TEST(DeleteFolderTree, AFolderThatResistsStaysWithoutError) {
  sim::AddFile("C:\\T\\Sub\\locked.txt", "keep");
  sim::AddFile("C:\\T\\free.txt", "free");
  sim::SetLocked("C:\\T\\Sub\\locked.txt", true);
  EXPECT_NO_THROW(DeleteFolderTree("C:\\T"));
  EXPECT_EQ(sim::ListTree("C:\\T"), (std::vector<std::string>{"C:\\T\\Sub", "C:\\T\\Sub\\locked.txt"}));
  EXPECT_EQ(sim::FileContent("C:\\T\\Sub\\locked.txt"), "keep");
}

// The current folder is set before the call to show that deleting a missing folder whose parent
// exists does not move it.
TEST(DeleteFolderTree, MissingFolderUnderAnExistingParentChangesNothing) {
  sim::AddFile("C:\\P\\keep.txt", "k");
  platform::SetCurrentDirectoryA("C:\\P");
  EXPECT_NO_THROW(DeleteFolderTree("C:\\P\\Missing"));
  EXPECT_EQ(sim::ListTree("C:\\P"), std::vector<std::string>{"C:\\P\\keep.txt"});
  EXPECT_EQ(platform::GetCurrentDirectoryA(), "C:\\P");
}

// When the parent is missing, the call raises EOSError with ERROR_FILE_NOT_FOUND, and the current
// folder is still C:\Work after the throw.
TEST(DeleteFolderTree, MissingParentEndsWithTheSystemError) {
  sim::AddFolder("C:\\Work");
  platform::SetCurrentDirectoryA("C:\\Work");
  try {
    DeleteFolderTree("C:\\NoParent\\Missing");
    FAIL() << "no error";
  } catch (const platform::EOSError& e) {
    EXPECT_EQ(e.Code(), platform::ERROR_FILE_NOT_FOUND);
  }
  EXPECT_EQ(platform::GetCurrentDirectoryA(), "C:\\Work");
}

// A current folder outside the tree, at the drive root or at the parent is put back; one that is
// the deleted folder or lies inside it ends at the parent C:\P.
TEST(DeleteFolderTree, CurrentFolderIsPutBackOrLeftAtTheParent) {
  struct Case {
    const char* current;
    const char* after;
  };
  const Case cases[] = {
      {"C:\\Elsewhere", "C:\\Elsewhere"},
      {"C:\\", "C:\\"},
      {"C:\\P", "C:\\P"},
      {"C:\\P\\T", "C:\\P"},            // the deleted folder itself
      {"C:\\P\\T\\Sub\\Deep", "C:\\P"},  // inside the deleted tree
  };
  for (const auto& c : cases) {
    // The tree is made again each pass because the previous pass deleted C:\P\T.
    sim::AddFolder("C:\\Elsewhere");
    sim::AddFile("C:\\P\\T\\Sub\\Deep\\f.txt", "f");
    platform::SetCurrentDirectoryA(c.current);
    DeleteFolderTree("C:\\P\\T");
    EXPECT_FALSE(sim::Exists("C:\\P\\T")) << c.current;
    EXPECT_EQ(platform::GetCurrentDirectoryA(), c.after) << c.current;
  }
}

TEST(DeleteFolderTree, FolderDirectlyUnderTheDriveRoot) {
  sim::AddFile("D:\\T\\f.txt", "f");
  DeleteFolderTree("D:\\T");
  EXPECT_FALSE(sim::Exists("D:\\T"));
  EXPECT_EQ(platform::GetCurrentDirectoryA(), "C:\\");
}

TEST(ForceDirectories, CreatesEveryMissingLevel) {
  // The trailing separator is accepted and every missing level down to c is made; calling again on
  // the existing folder still returns true.
  EXPECT_TRUE(ForceDirectories("C:\\a\\b\\c\\"));
  EXPECT_TRUE(sim::IsFolder("C:\\a\\b\\c"));
  EXPECT_TRUE(ForceDirectories("C:\\a\\b\\c"));  // already there
  // A doubled separator ends the walk up at the level before it, which must exist.
  EXPECT_FALSE(ForceDirectories("C:\\users\\reader\\Temp\\\\QuiroSys\\x"));
  sim::AddFolder("C:\\users\\reader\\Temp");
  // Once Temp exists, the walk up ends there and the result has single separators.
  EXPECT_TRUE(ForceDirectories("C:\\users\\reader\\Temp\\\\QuiroSys\\x"));
  EXPECT_TRUE(sim::IsFolder("C:\\users\\reader\\Temp\\QuiroSys\\x"));
  // A bare drive and a drive root count as already present.
  EXPECT_TRUE(ForceDirectories("C:"));
  EXPECT_TRUE(ForceDirectories("C:\\"));
}

// The read-only medium, a file standing where a folder is needed, and an unknown drive each give
// false; a raise here would fail the test.
TEST(ForceDirectories, FailsWithoutErrorWhenALevelCannotBeMade) {
  sim::SetReadOnlyMedium("D:\\");
  EXPECT_FALSE(ForceDirectories("D:\\a\\b"));
  EXPECT_FALSE(sim::Exists("D:\\a"));
  sim::AddFile("C:\\file", "x");
  EXPECT_FALSE(ForceDirectories("C:\\file\\sub"));
  EXPECT_FALSE(ForceDirectories("Q:\\no\\drive"));
}

TEST(ForceDirectories, RaisesOnlyForAnEmptyPath) {
  // An empty path is the only input in these tests that raises.
  EXPECT_THROW(ForceDirectories(""), platform::EOSError);
}

// The folder files does not exist, so the .. step is resolved as text, and the probe is made under
// resources; it leaves the new folder empty.
TEST(IsFolderWritable, MissingFolderUnderAWritableParentIsCreatedAndLeftEmpty) {
  sim::AddFolder("C:\\Book\\resources");
  EXPECT_TRUE(IsFolderWritable("C:\\Book\\files\\..\\resources\\_mydata_\\"));
  EXPECT_TRUE(sim::IsFolder("C:\\Book\\resources\\_mydata_"));
  EXPECT_TRUE(sim::ListTree("C:\\Book\\resources\\_mydata_").empty());
}

// The answer is false both for an existing folder and for a missing one, and the whole drive's
// listing is unchanged, so neither a probe nor a missing folder is left behind.
TEST(IsFolderWritable, ReadOnlyMediumAnswersFalseAndLeavesNothing) {
  sim::AddFile("D:\\Book\\resources\\_mydata_\\BOOK_notes.sol", "notes");
  sim::SetReadOnlyMedium("D:\\");
  const auto before = sim::ListTree("D:\\");
  EXPECT_FALSE(IsFolderWritable("D:\\Book\\resources\\_mydata_\\"));
  EXPECT_FALSE(IsFolderWritable("D:\\Book\\other"));
  EXPECT_EQ(sim::ListTree("D:\\"), before);
}

// A folder that already has the probe's name is used as the probe and deleted with its contents;
// the answer is true, keep.txt stays, and the current folder is put back.
TEST(IsFolderWritable, ExistingProbeFolderCountsAndIsRemoved) {
  const std::string probe = "C:\\Data\\F1DB800F-E0FF-45C9-B98E-93C441BC7FCD";
  sim::AddFile(probe + "\\left\\over.txt", "x");
  sim::AddFile("C:\\Data\\keep.txt", "keep");
  sim::AddFolder("C:\\Work");
  platform::SetCurrentDirectoryA("C:\\Work");
  EXPECT_TRUE(IsFolderWritable("C:\\Data"));
  EXPECT_EQ(sim::ListTree("C:\\Data"), std::vector<std::string>{"C:\\Data\\keep.txt"});
  EXPECT_EQ(platform::GetCurrentDirectoryA(), "C:\\Work");
}

TEST(IsFolderWritable, LeftoverHiddenContentDoesNotChangeTheAnswer) {
  // A hidden leftover inside the probe keeps it from being removed; the probe still counts.
  const std::string probe = "C:\\Data\\F1DB800F-E0FF-45C9-B98E-93C441BC7FCD";
  sim::AddFolder(probe + "\\hidden", kDir | kHidden);
  EXPECT_TRUE(IsFolderWritable("C:\\Data"));
  // The hidden subfolder is still there, so the probe folder could not be removed.
  EXPECT_TRUE(sim::IsFolder(probe + "\\hidden"));
}

// A removed entry and one without a path both give an empty string, and the final count of zero
// shows that every item list obtained was released, on the failing lookups too.
TEST(GetSpecialFolder, PathOrEmptyAndTheItemListIsFreed) {
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "C:\\users\\reader\\AppData\\Roaming");
  EXPECT_EQ(GetSpecialFolder(CSIDL_COMMON_APPDATA), "C:\\ProgramData");
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), "C:\\users\\reader\\Documents");
  sim::RemoveShellFolder(CSIDL_APPDATA);
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA), "");
  sim::SetShellFolderWithoutPath(CSIDL_PERSONAL);
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL), "");
  EXPECT_EQ(sim::LiveItemIdLists(), 0);
}

TEST(GetTempDir, TheSystemTemporaryFolderWithItsSeparator) {
  // The system's temporary path is returned as given, trailing separator included.
  EXPECT_EQ(GetTempDir(), "C:\\users\\reader\\Temp\\");
  sim::SetTempPath("D:\\tmp\\");
  EXPECT_EQ(GetTempDir(), "D:\\tmp\\");
}

}  // namespace
