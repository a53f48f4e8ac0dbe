// Restoring and saving the reader's stored files, the player's storage folder and the
// per-user Customized folder, on the simulated volume.
#include <gtest/gtest.h>

#include <optional>

#include "ReaderDataFixture.h"
#include "platform/Text.h"
#include "platform/sim/SimCodePage.h"
#include "platform/sim/SimShell.h"
#include "readerdata/BookFiles.h"

namespace {

using namespace readerdatatest;

// --- The player's storage folder ---------------------------------------------------------------

using FindFlashLocalStorageTest = ReaderDataTest;

// The search answers "" both when the shared-objects tree is missing and when the only entry named
// localhost is a file rather than a folder.
TEST_F(FindFlashLocalStorageTest, NoneWithoutTheTreeOrWithoutALocalhostFolder) {
  EXPECT_EQ(FindFlashLocalStorage(), "");
  sim::AddFolder(kSharedObjects + "\\A\\other");
  sim::AddFile(kSharedObjects + "\\A\\localhost", "a file, not a folder");
  EXPECT_EQ(FindFlashLocalStorage(), "");
}

// The search runs in pre-order: A\sub\deeper and its LocalHost child are reached before
// A\sub\localhost, and the whole A branch before B. The name is matched ignoring case. A folder
// named 0, added with extra attribute bits, is then found first, so those bits do not exclude it.
TEST_F(FindFlashLocalStorageTest, FirstInPreOrderAnyCaseAndHiddenIncluded) {
  sim::AddFolder(kSharedObjects + "\\B\\localhost");
  sim::AddFolder(kSharedObjects + "\\A\\sub\\deeper\\LocalHost");
  sim::AddFolder(kSharedObjects + "\\A\\sub\\localhost");
  EXPECT_EQ(FindFlashLocalStorage(), kSharedObjects + "\\A\\sub\\deeper\\LocalHost");
  sim::AddFolder(kSharedObjects + "\\0\\LOCALHOST", 0x10 | 0x02);
  EXPECT_EQ(FindFlashLocalStorage(), kSharedObjects + "\\0\\LOCALHOST");
}

// A full listing followed by a walk over it, as the search is defined.
std::string FoundByFullListing() {
  // Lists every folder under the shared-objects tree (the true argument makes the listing
  // recursive), then returns the first whose last path part equals localhost under a
  // case-insensitive comparison in the user's locale, or "" when none does.
  TPathList all;
  ListFolders(all, GetSpecialFolder(CSIDL_APPDATA) + "\\Macromedia\\Flash Player\\#SharedObjects", true);
  for (const auto& path : all) {
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    if (platform::CompareStringA(platform::LOCALE_USER_DEFAULT, platform::NORM_IGNORECASE, name, "localhost") ==
        platform::CSTR_EQUAL)
      return path;
  }
  return "";
}

// For each tree, the search that stops at the first match must return the same folder as the full
// listing and read no more directory entries. Each count is isolated by subtracting the earlier
// readings from the simulator's running total. The trees cover an empty tree, no match, two
// matches, a match nested inside a match, and a match at the top level beside a nested one.
TEST_F(FindFlashLocalStorageTest, StoppingAtTheFirstMatchGivesTheFullListingsAnswer) {
  const std::vector<std::vector<std::string>> trees = {
      {},
      {"a\\b\\c"},
      {"a\\localhost", "b\\localhost"},
      {"z\\1\\2\\3", "m\\LocalHost\\localhost", "a\\x", "a\\y\\localhost"},
      {"q\\w", "e\\r", "t\\y", "u\\i", "o\\p\\localhost"},
      {"localhost", "a\\localhost"},
  };
  for (const auto& tree : trees) {
    sim::Reset();
    SetUp();
    sim::AddFolder(kSharedObjects);
    for (const auto& folder : tree) sim::AddFolder(kSharedObjects + "\\" + folder);
    const auto before = sim::DirectoryEntriesRead();
    const std::string walked = FindFlashLocalStorage();
    const auto walkedEntries = sim::DirectoryEntriesRead() - before;
    const std::string listed = FoundByFullListing();
    const auto listedEntries = sim::DirectoryEntriesRead() - before - walkedEntries;
    EXPECT_EQ(walked, listed) << testing::PrintToString(tree);
    EXPECT_LE(walkedEntries, listedEntries) << testing::PrintToString(tree);
  }
}

// --- The Customized folder ---------------------------------------------------------------------

using GetCustomizedFolderTest = ReaderDataTest;

// Bases are tried in order: application data, C:\ProgramData, Temp, then Documents, and a base on
// a read-only medium is passed over. Documents is used when every earlier base is read-only, even
// when it is read-only itself. Temp's path already ends in a backslash, so the separator is
// doubled. Without an application-data folder, the root of the current drive is tried second,
// which gives tail alone; when that drive is read-only, C:\ProgramData follows.
TEST_F(GetCustomizedFolderTest, FirstUsableBaseInOrder) {
  const std::string tail = "\\QuiroSys\\PWVantroViewer\\Customized";
  struct Case {
    const char* label;
    std::vector<std::string> readOnly;  // bases on read-only media
    std::vector<int> missing;           // shell folders that are not available
    std::string expected;
    std::string current = "C:\\Work";
  };
  const Case cases[] = {
      {"application data", {}, {}, kAppData + tail},
      {"all users", {"C:\\users\\reader\\AppData"}, {}, "C:\\ProgramData" + tail},
      {"temporary, doubled separator",
       {"C:\\users\\reader\\AppData", "C:\\ProgramData"}, {}, "C:\\users\\reader\\Temp\\" + tail},
      {"documents",
       {"C:\\users\\reader\\AppData", "C:\\ProgramData", "C:\\users\\reader\\Temp"}, {},
       "C:\\users\\reader\\Documents" + tail},
      {"documents untested",
       {"C:\\users\\reader\\AppData", "C:\\ProgramData", "C:\\users\\reader\\Temp", "C:\\users\\reader\\Documents"},
       {}, "C:\\users\\reader\\Documents" + tail},
      {"no application data: root of the current drive", {}, {CSIDL_APPDATA}, tail},
      {"no application data, read-only current drive", {"D:\\"}, {CSIDL_APPDATA}, "C:\\ProgramData" + tail,
       "D:\\Work"},
  };
  for (const auto& c : cases) {
    sim::Reset();
    SetUp();
    // The current folder is created and made current because the root fallback uses it, and the
    // test checks that choosing a folder leaves it unchanged.
    sim::AddFolder(c.current);
    platform::SetCurrentDirectoryA(c.current);
    for (const auto& folder : c.readOnly) sim::SetReadOnlyMedium(folder);
    for (int csidl : c.missing) sim::RemoveShellFolder(csidl);
    const std::string chosen = GetCustomizedFolder();
    EXPECT_EQ(chosen, c.expected) << c.label;
    EXPECT_EQ(platform::GetCurrentDirectoryA(), c.current) << c.label;
    // No folder of this name may be left under the chosen folder once the choice is made.
    EXPECT_FALSE(sim::Exists(chosen + "\\8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502")) << c.label;
  }
}

// Once C:\ProgramData is usable, the chosen folder is created there, and the later bases Temp and
// Documents get no QuiroSys folder.
TEST_F(GetCustomizedFolderTest, LaterBasesAreNotTouchedOnceOneIsUsable) {
  sim::SetReadOnlyMedium("C:\\users\\reader\\AppData");
  EXPECT_EQ(GetCustomizedFolder(), "C:\\ProgramData\\QuiroSys\\PWVantroViewer\\Customized");
  EXPECT_TRUE(sim::IsFolder("C:\\ProgramData\\QuiroSys\\PWVantroViewer\\Customized"));
  EXPECT_FALSE(sim::Exists("C:\\users\\reader\\Temp\\QuiroSys"));
  EXPECT_FALSE(sim::Exists("C:\\users\\reader\\Documents\\QuiroSys"));
}

// The per-book folder and its file survive the call, while a folder of the name checked above,
// with a file inside, is removed entirely, leaving only the per-book folder and its file.
TEST_F(GetCustomizedFolderTest, StoredFilesAndLeftoverProbesOfTheCustomizedFolder) {
  sim::AddFile(kPerBook + "\\BOOK1_notes.sol", "notes", t0);
  sim::AddFile(kCustomized + "\\8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502\\left.txt", "left over");
  EXPECT_EQ(GetCustomizedFolder(), kCustomized);
  EXPECT_EQ(sim::ListTree(kCustomized),
            (std::vector<std::string>{kPerBook, kPerBook + "\\BOOK1_notes.sol"}));
  EXPECT_EQ(sim::FileContent(kPerBook + "\\BOOK1_notes.sol"), "notes");
}

// --- The matching rule -------------------------------------------------------------------------

TEST(BelongsToBook, CaseSensitiveSubstringOnCharacterBoundaries) {
  // The id must occur in the name with the same letter case, anywhere in it: as a prefix, as a
  // suffix or as the whole name. An empty id matches nothing, not even an empty name.
  struct Case {
    const char* name;
    const char* id;
    bool belongs;
  };
  const Case cases[] = {
      {"BOOK1_notes.sol", "BOOK1", true}, {"x_BOOK1.sol", "BOOK1", true},
      {"book1_notes.sol", "BOOK1", false}, {"BOOK_notes.sol", "BOOK1", false},
      {"BOOK1", "BOOK1", true},           {"BOOK", "BOOK1", false},
      {"anything.sol", "", false},        {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readerdata::BelongsToBook(c.name, c.id), c.belongs) << c.name << "/" << c.id;
}

TEST(BelongsToBook, NoMatchFromTheSecondByteOfATwoByteCharacter) {
  // With 0x81 to 0x9F as lead bytes, 0x83 0x41 is one character, so an "A1" starting at its second
  // byte is not on a character boundary. In "\x83AA1" the match starts at the second A, which is
  // on a boundary, and an id that itself begins with the lead byte matches from the name's start.
  sim::SetLeadByteRange(0x81, 0x9F);
  // 0x83 0x41 is one character; "A1" right after its lead byte is not a match, a later one is.
  EXPECT_FALSE(readerdata::BelongsToBook("\x83" "A1.sol", "A1"));
  EXPECT_TRUE(readerdata::BelongsToBook("\x83" "AA1.sol", "A1"));
  EXPECT_TRUE(readerdata::BelongsToBook("\x83" "A1.sol", "\x83" "A1"));
}

TEST(IsUsableBookId, PathsDotsAndControlCharactersCannotNameTheBooksFolder) {
  struct Case {
    const char* id;
    bool usable;
  };
  // Only the names . and .. are rejected among dot-only ids. A backslash, a slash or a colon
  // anywhere, and bytes below 0x20 or equal to 0x7F, also make an id unusable. An empty id and
  // high bytes such as 0xE9 and 0xA0 pass.
  const Case cases[] = {
      {"BOOK1", true}, {"my.book-2 (b)", true}, {"", true}, {"...", true}, {".a", true},
      {".", false}, {"..", false}, {"..\\..\\Desktop\\Planted", false}, {"a\\b", false},
      {"\\", false}, {"a/b", false}, {"/", false}, {"C:x", false}, {"x:", false},
      {"a\tb", false}, {"a\nb", false}, {"\x01", false}, {"a\x1F", false}, {"a\x7F", false},
      {"\xE9t\xE9", true}, {"\xA0", true},
  };
  for (const auto& c : cases) EXPECT_EQ(readerdata::IsUsableBookId(c.id), c.usable) << testing::PrintToString(c.id);
  // An embedded null is a control character too.
  EXPECT_FALSE(readerdata::IsUsableBookId(std::string("ab\0cd", 5)));
}

// With lead byte 0x95, "\x95\\" is a single two-byte character and is usable. A second backslash
// after that character, or a backslash in front of the lead byte, is a separator.
TEST(IsUsableBookId, ABackslashByteInsideATwoByteCharacterIsNoSeparator) {
  sim::SetLeadByteRange(0x81, 0x9F);
  EXPECT_TRUE(readerdata::IsUsableBookId("\x95\\"));
  EXPECT_FALSE(readerdata::IsUsableBookId("\x95\\\\"));
  EXPECT_FALSE(readerdata::IsUsableBookId("a\\\x95"));
}

// --- Restore -----------------------------------------------------------------------------------

using RestoreUserDataTest = ReaderDataTest;

// With no storage folder, restore returns false and leaves the whole C: tree unchanged, so not
// even the Customized folder is created.
TEST_F(RestoreUserDataTest, WithoutStorageNothingIsProbedOrCopied) {
  sim::AddFile(kData + "\\BOOK1_notes.sol", "data", t0);
  const auto before = sim::ListTree("C:\\");
  EXPECT_FALSE(RestoreUserData(kDataFolder, kBookId, TNewerPlayerFile::Keep));
  EXPECT_EQ(sim::ListTree("C:\\"), before);
}

// In these cases a copy counts as newer only when it is at least two seconds newer. One second,
// which the labels call the same step, is a tie, and a tie goes to the customized copy. With Keep,
// a player's file that is newer than the chosen copy stays; otherwise the chosen copy overwrites
// it. For example, customized at 10 and data at 0 choose customized, and a player file at 12 is
// newer, so Keep leaves "player" while Replace writes "customized". When nothing is stored, the
// player's file stays in both modes.
TEST_F(RestoreUserDataTest, NewestStoredCopyAndANewerPlayerFileKeptOnlyWhenAsked) {
  using Age = std::optional<int>;  // seconds after t0; none: no such file
  struct Case {
    const char* label;
    Age customized, data, player;
    const char* kept;      // the player's file afterwards when a newer one is kept
    const char* replaced;  // ... and when it is replaced
  };
  const Case cases[] = {
      {"only customized", 0, {}, {}, "customized", "customized"},
      {"only data folder", {}, 0, {}, "data", "data"},
      {"equal ages", 0, 0, {}, "customized", "customized"},
      {"data one second newer, same step", 0, 1, {}, "customized", "customized"},
      {"data two seconds newer", 0, 2, {}, "data", "data"},
      {"customized newer", 10, 0, {}, "customized", "customized"},
      {"older player file replaced", 0, 10, 4, "data", "data"},
      {"player file as old as the chosen copy", 10, 0, 10, "customized", "customized"},
      {"player file in the same step", 10, 0, 11, "customized", "customized"},
      {"newer player file", 10, 0, 12, "player", "customized"},
      {"newer player file, only the data folder's copy", {}, 0, 60, "player", "data"},
      {"nothing stored", {}, {}, 0, "player", "player"},
  };
  for (const auto& c : cases) {
    for (const auto newer : {TNewerPlayerFile::Keep, TNewerPlayerFile::Replace}) {
      const bool keep = newer == TNewerPlayerFile::Keep;
      SCOPED_TRACE(std::string(c.label) + (keep ? ", keeping" : ", replacing"));
      sim::Reset();
      SetUp();
      sim::AddFolder(kStorage);
      if (c.customized) sim::AddFile(kPerBook + "\\BOOK1_notes.sol", "customized", t0 + *c.customized * kSecond);
      if (c.data) sim::AddFile(kData + "\\BOOK1_notes.sol", "data", t0 + *c.data * kSecond);
      if (c.player) sim::AddFile(kStorage + "\\BOOK1_notes.sol", "player", t0 + *c.player * kSecond);
      EXPECT_TRUE(RestoreUserData(kDataFolder, kBookId, newer));
      EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_notes.sol"), keep ? c.kept : c.replaced);
      // Sources are never changed by a restore.
      if (c.customized) {
        EXPECT_EQ(sim::FileContent(kPerBook + "\\BOOK1_notes.sol"), "customized");
      }
      if (c.data) {
        EXPECT_EQ(sim::FileContent(kData + "\\BOOK1_notes.sol"), "data");
      }
    }
  }
}

// The restored copy carries its source's last-write time t0, so later comparisons see the stored
// age rather than the time of the copy.
TEST_F(RestoreUserDataTest, CopiesKeepTheSourcesTime) {
  sim::AddFolder(kStorage);
  sim::AddFile(kData + "\\BOOK1_notes.sol", "data", t0);
  RestoreUserData(kDataFolder, kBookId, TNewerPlayerFile::Keep);
  EXPECT_EQ(sim::LastWriteTime(kStorage + "\\BOOK1_notes.sol"), t0);
}

// BOOK1_a.sol and BOOK1_A.SOL count as one file. The data copy, two seconds newer, wins and is
// written to storage under its own spelling, so storage holds a single file.
TEST_F(RestoreUserDataTest, NamesakesInOtherCaseCountAsOneAndTheWinnerKeepsItsName) {
  sim::AddFolder(kStorage);
  sim::AddFile(kPerBook + "\\BOOK1_a.sol", "customized", t0);
  sim::AddFile(kData + "\\BOOK1_A.SOL", "data", t0 + 2 * kSecond);
  RestoreUserData(kDataFolder, kBookId, TNewerPlayerFile::Keep);
  EXPECT_EQ(sim::ListTree(kStorage), std::vector<std::string>{kStorage + "\\BOOK1_A.SOL"});
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_A.SOL"), "data");
}

// Only files lying directly in the per-book and data folders whose names hold BOOK1 in that letter
// case are copied. Files of other books and files in subfolders of the storage folder are left as
// they were.
TEST_F(RestoreUserDataTest, OnlyTheBooksOwnFilesDirectlyInTheFoldersAreCopied) {
  sim::AddFolder(kStorage);
  sim::AddFile(kPerBook + "\\BOOK1_c.sol", "c", t0);
  sim::AddFile(kPerBook + "\\other.sol", "other", t0);       // in the per-book folder, yet not the book's
  sim::AddFile(kData + "\\book1_lower.sol", "lower", t0);    // letter case differs
  sim::AddFile(kData + "\\BOOK1_d.sol", "d", t0);
  sim::AddFile(kData + "\\sub\\BOOK1_sub.sol", "sub", t0);   // in a subfolder
  sim::AddFile(kStorage + "\\BOOK2_x.sol", "kept", t0);      // no stored namesake
  sim::AddFile(kStorage + "\\sub\\BOOK1_c.sol", "kept", t0);
  EXPECT_TRUE(RestoreUserData(kDataFolder, kBookId, TNewerPlayerFile::Keep));
  EXPECT_EQ(sim::ListTree(kStorage),
            (std::vector<std::string>{kStorage + "\\BOOK1_c.sol", kStorage + "\\BOOK1_d.sol", kStorage + "\\BOOK2_x.sol",
                                      kStorage + "\\sub", kStorage + "\\sub\\BOOK1_c.sol"}));
  EXPECT_EQ(sim::FileContent(kStorage + "\\sub\\BOOK1_c.sol"), "kept");
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK2_x.sol"), "kept");
}

// With an empty id, nothing is copied, yet the call still returns true and creates the Customized
// folder.
TEST_F(RestoreUserDataTest, EmptyIdentityCopiesNothingButStillProbes) {
  sim::AddFolder(kStorage);
  sim::AddFile(kData + "\\BOOK1_d.sol", "d", t0);
  EXPECT_TRUE(RestoreUserData(kDataFolder, "", TNewerPlayerFile::Keep));
  EXPECT_TRUE(sim::ListTree(kStorage).empty());
  EXPECT_TRUE(sim::IsFolder(kCustomized));
}

// With two storage folders, only the first in search order, A, receives the restored file.
TEST_F(RestoreUserDataTest, TheFirstOfSeveralStorageFoldersReceives) {
  sim::AddFolder(kSharedObjects + "\\A\\localhost");
  sim::AddFolder(kSharedObjects + "\\B\\localhost");
  sim::AddFile(kData + "\\BOOK1_d.sol", "d", t0);
  RestoreUserData(kDataFolder, kBookId, TNewerPlayerFile::Keep);
  EXPECT_EQ(sim::FileContent(kSharedObjects + "\\A\\localhost\\BOOK1_d.sol"), "d");
  EXPECT_FALSE(sim::Exists(kSharedObjects + "\\B\\localhost\\BOOK1_d.sol"));
}

// The data folder's path contains "..", and the copy found at D:\Book\resources\_mydata_ is used
// even though that medium is read-only. There, d's data copy, four seconds newer, beats the
// per-book one, and c comes from the per-book folder alone.
TEST_F(RestoreUserDataTest, BookOnAReadOnlyMediumStillRestores) {
  sim::AddFolder(kStorage);
  sim::AddFile("D:\\Book\\resources\\_mydata_\\BOOK1_d.sol", "d", t0 + 4 * kSecond);
  sim::AddFile(kPerBook + "\\BOOK1_d.sol", "customized", t0);
  sim::AddFile(kPerBook + "\\BOOK1_c.sol", "c", t0);
  sim::SetReadOnlyMedium("D:\\");
  EXPECT_TRUE(RestoreUserData("D:\\Book\\files\\..\\resources\\_mydata_\\", kBookId, TNewerPlayerFile::Keep));
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_d.sol"), "d");
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_c.sol"), "c");
}

// --- Save --------------------------------------------------------------------------------------

using SaveUserDataTest = ReaderDataTest;

// Saving without a storage folder creates nothing anywhere on C:.
TEST_F(SaveUserDataTest, WithoutStorageNothingIsCreated) {
  const auto before = sim::ListTree("C:\\");
  SaveUserData(kDataFolder, kBookId);
  EXPECT_EQ(sim::ListTree("C:\\"), before);
}

// The BOOK1 files lying directly in storage go to both the per-book and the data folder, keeping
// the storage file's time. Names in other case, other books' files and subfolders are skipped, and
// a stored file with no counterpart in storage, BOOK1_gone, is not deleted.
TEST_F(SaveUserDataTest, TheBooksFilesGoToBothStoresWithTheirTimes) {
  sim::AddFile(kStorage + "\\BOOK1_a.sol", "a", t0 + 8 * kSecond);
  sim::AddFile(kStorage + "\\book1_lower.sol", "lower", t0);
  sim::AddFile(kStorage + "\\BOOK2_x.sol", "x", t0);
  sim::AddFile(kStorage + "\\sub\\BOOK1_sub.sol", "sub", t0);
  sim::AddFile(kData + "\\BOOK1_a.sol", "old", t0);
  sim::AddFile(kData + "\\BOOK1_gone.sol", "stays", t0);
  SaveUserData(kDataFolder, kBookId);
  EXPECT_EQ(sim::ListTree(kPerBook), std::vector<std::string>{kPerBook + "\\BOOK1_a.sol"});
  EXPECT_EQ(sim::ListTree(kData), (std::vector<std::string>{kData + "\\BOOK1_a.sol", kData + "\\BOOK1_gone.sol"}));
  EXPECT_EQ(sim::FileContent(kPerBook + "\\BOOK1_a.sol"), "a");
  EXPECT_EQ(sim::FileContent(kData + "\\BOOK1_a.sol"), "a");
  EXPECT_EQ(sim::LastWriteTime(kPerBook + "\\BOOK1_a.sol"), t0 + 8 * kSecond);
  EXPECT_EQ(sim::LastWriteTime(kData + "\\BOOK1_a.sol"), t0 + 8 * kSecond);
  EXPECT_EQ(sim::FileContent(kData + "\\BOOK1_gone.sol"), "stays");
}

// With an empty id, the Customized folder is still created, but it stays empty and the data folder
// gets no file.
TEST_F(SaveUserDataTest, EmptyIdentityCreatesTheCustomizedFolderAndCopiesNothing) {
  sim::AddFile(kStorage + "\\BOOK1_a.sol", "a", t0);
  sim::AddFolder(kData);
  SaveUserData(kDataFolder, "");
  EXPECT_TRUE(sim::IsFolder(kCustomized));
  EXPECT_TRUE(sim::ListTree(kCustomized).empty());
  EXPECT_TRUE(sim::ListTree(kData).empty());
}

using ReaderDataIdentityTest = ReaderDataTest;

TEST_F(ReaderDataIdentityTest, AnIdentityThatCannotNameAFolderRestoresAndSavesNothing) {
  // Restoring with any of these ids still returns true, yet restore, open and close together
  // change no file's content and add or remove nothing in the C: tree.
  for (const char* id : {".", "..", "..\\..\\Planted", "sub\\dir", "a/b", "C:x", "a\tb"}) {
    SCOPED_TRACE(testing::PrintToString(id));
    sim::Reset();
    SetUp();
    // Every name holds a dot, so "." would match them all.
    sim::AddFile(kStorage + "\\BOOK2_a.sol", "player", t0 + 100 * kSecond);
    sim::AddFile(kCustomized + "\\BOOK3\\BOOK3_b.sol", "another book's", t0);
    sim::AddFile(kCustomized + "\\c.sol", "loose", t0);
    sim::AddFile(kData + "\\d.sol", "data", t0);
    const auto tree = sim::ListTree("C:\\");
    const auto before = Snapshot();
    EXPECT_TRUE(RestoreUserData(kDataFolder, id, TNewerPlayerFile::Replace));
    RestoreUserDataAtOpen(kDataFolder, id);
    CloseBookData(kDataFolder, id);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(sim::ListTree("C:\\"), tree);
  }
}

// --- Open and close, as the launcher runs them -------------------------------------------------

using ReaderDataSessionTest = ReaderDataTest;

// The player's file, 60 seconds newer than both stores, is kept by the open and then written into
// both stores by the close.
TEST_F(ReaderDataSessionTest, NewerPlayerFileSurvivesTheOpenAndIsSavedAtClose) {
  // The last close did not run: the player's file holds notes the stores lack.
  sim::AddFile(kPerBook + "\\BOOK1_notes.sol", "stored", t0);
  sim::AddFile(kData + "\\BOOK1_notes.sol", "stored", t0);
  sim::AddFile(kStorage + "\\BOOK1_notes.sol", "latest notes", t0 + 60 * kSecond);
  RestoreUserDataAtOpen(kDataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_notes.sol"), "latest notes");
  CloseBookData(kDataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kPerBook + "\\BOOK1_notes.sol"), "latest notes");
  EXPECT_EQ(sim::FileContent(kData + "\\BOOK1_notes.sol"), "latest notes");
}

// Open copies the shipped notes into storage. Close on the read-only book writes nothing: no
// per-book folder appears and the shipped file stays. At the next open the reader's notes, 600
// seconds newer than any stored copy, are kept.
TEST_F(ReaderDataSessionTest, ReadOnlyBookSavesNothingAndKeepsTheNotesInThePlayer) {
  const std::string dataFolder = "D:\\Book\\files\\..\\resources\\_mydata_\\";
  sim::AddFile("D:\\Book\\resources\\_mydata_\\BOOK1_notes.sol", "shipped", t0);
  sim::SetReadOnlyMedium("D:\\");
  sim::AddFolder(kStorage);
  RestoreUserDataAtOpen(dataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_notes.sol"), "shipped");
  // The reader writes notes while the book is open.
  sim::AddFile(kStorage + "\\BOOK1_notes.sol", "reader's notes", t0 + 600 * kSecond);
  CloseBookData(dataFolder, kBookId);
  EXPECT_FALSE(sim::Exists(kPerBook));
  EXPECT_EQ(sim::FileContent("D:\\Book\\resources\\_mydata_\\BOOK1_notes.sol"), "shipped");
  // The next open keeps them, the player's file being the newest.
  RestoreUserDataAtOpen(dataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_notes.sol"), "reader's notes");
}

// A file found only in the data folder is restored at open and saved into the per-book folder at
// close.
TEST_F(ReaderDataSessionTest, FileOnlyInTheDataFolderReachesTheCustomizedFolderAtClose) {
  sim::AddFolder(kStorage);
  sim::AddFile(kData + "\\BOOK1_new.sol", "new", t0);
  RestoreUserDataAtOpen(kDataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_new.sol"), "new");
  CloseBookData(kDataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kPerBook + "\\BOOK1_new.sol"), "new");
}

// v2, written 100 seconds after v1, is saved at close; after the storage files are deleted, the
// next open restores v2 from a store, not the older v1.
TEST_F(ReaderDataSessionTest, NotesWrittenWhileOpenWinAtTheNextOpen) {
  sim::AddFile(kPerBook + "\\BOOK1_notes.sol", "v1", t0);
  sim::AddFolder(kStorage);
  RestoreUserDataAtOpen(kDataFolder, kBookId);
  sim::AddFile(kStorage + "\\BOOK1_notes.sol", "v2", t0 + 100 * kSecond);
  CloseBookData(kDataFolder, kBookId);
  // The player's storage is cleared between sessions (another user profile, a cleaned cache).
  DeleteFilesIn(kStorage);
  RestoreUserDataAtOpen(kDataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_notes.sol"), "v2");
}

TEST_F(ReaderDataSessionTest, ClosingAfterAFailedOpenCreatesOnlyTheDataFolder) {
  // No book was read: empty identity. The probe still creates the data folder.
  sim::AddFile(kStorage + "\\BOOK1_a.sol", "a", t0);
  CloseBookData(kDataFolder, "");
  EXPECT_TRUE(sim::IsFolder(kData));
  EXPECT_TRUE(sim::ListTree(kData).empty());
  EXPECT_TRUE(sim::ListTree(kCustomized).empty());
}

}  // namespace
