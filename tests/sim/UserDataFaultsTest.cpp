// No stored file is lost or cut short when a copy fails: case by case, every file that existed
// before still exists afterwards, and each holds either its old content or the whole content of
// the file that replaced it.
#include <gtest/gtest.h>

#include <functional>

#include "ReaderDataFixture.h"

namespace {

using namespace readerdatatest;

// Both names hold the book id BOOK1, so they count as the book's files; the leading backslash lets
// them be appended to a folder path.
const std::string kNotes = "\\BOOK1_notes.sol";
const std::string kMore = "\\BOOK1_more.sol";

// arrange receives the fixture's base time t0 and sets up files, locks and read-only media, and
// act runs one operation. Files listed in expected must hold the given content afterwards, which
// also covers files that must be created; every other file that existed before must keep its old
// content.
struct FaultCase {
  const char* label;
  std::function<void(platform::FILETIME64 t0)> arrange;  // files and faults
  std::function<void()> act;
  std::map<std::string, std::string> expected;           // contents afterwards; unlisted files unchanged
};

// Keep leaves a player's file alone when it is newer than the chosen stored copy.
void Restore() { RestoreUserData(kDataFolder, kBookId, TNewerPlayerFile::Keep); }
void Save() { SaveUserData(kDataFolder, kBookId); }

class UserDataFaultsTest : public ReaderDataTest {};

TEST_F(UserDataFaultsTest, EveryStoredFileSurvivesWholeOrIsWhollyReplaced) {
  const FaultCase cases[] = {
      {"restore: the player's file is locked",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t);
         sim::AddFile(kData + kNotes, "data", t + 10 * kSecond);
         sim::AddFile(kData + kMore, "more", t);
         sim::SetLocked(kStorage + kNotes, true);
       },
       Restore, {{kStorage + kNotes, "player"}, {kStorage + kMore, "more"}}},
      {"restore: the chosen stored copy is locked",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t);
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFile(kData + kNotes, "data", t + 10 * kSecond);
         sim::AddFile(kData + kMore, "more", t);
         sim::SetLocked(kData + kNotes, true);
       },
       Restore, {{kStorage + kNotes, "player"}, {kStorage + kMore, "more"}}},
      {"restore: the player's storage is on a read-only medium",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t);
         sim::AddFile(kData + kNotes, "data", t + 10 * kSecond);
         sim::AddFile(kData + kMore, "more", t);
         // The whole shared-objects tree is on a read-only medium, so the player's notes keep
         // their content.
         sim::SetReadOnlyMedium(kSharedObjects);
       },
       Restore, {{kStorage + kNotes, "player"}}},
      {"restore: the player's file is read-only",
       [](auto t) {
         // The label calls this attribute value read-only; with it set, the newer data copy does
         // not overwrite the player's file.
         sim::AddFile(kStorage + kNotes, "player", t, 0x21);
         sim::AddFile(kData + kNotes, "data", t + 10 * kSecond);
       },
       Restore, {{kStorage + kNotes, "player"}}},
      {"restore: no per-book folder",
       [](auto t) {
         // The storage folder exists but is empty, and with no per-book copy the data folder's
         // copy is restored into it.
         sim::AddFolder(kStorage);
         sim::AddFile(kData + kNotes, "data", t);
       },
       Restore, {{kStorage + kNotes, "data"}}},
      {"restore: no data folder",
       [](auto t) {
         sim::AddFolder(kStorage);
         sim::AddFile(kPerBook + kNotes, "customized", t);
       },
       Restore, {{kStorage + kNotes, "customized"}}},
      {"save: the per-book copy is locked",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFile(kData + kNotes, "data", t);
         sim::SetLocked(kPerBook + kNotes, true);
       },
       Save, {{kPerBook + kNotes, "customized"}, {kData + kNotes, "player"}}},
      {"save: the player's file is locked",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kStorage + kMore, "more", t);
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFile(kData + kNotes, "data", t);
         sim::SetLocked(kStorage + kNotes, true);
       },
       Save,
       {{kPerBook + kNotes, "customized"}, {kData + kNotes, "data"}, {kPerBook + kMore, "more"},
        {kData + kMore, "more"}}},
      {"save: the data folder is on a read-only medium",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kData + kNotes, "data", t);
         // The book's data folder cannot be written; it keeps "data", while the per-book folder,
         // which had no copy, receives the player's file.
         sim::SetReadOnlyMedium("C:\\Book");
       },
       Save, {{kData + kNotes, "data"}, {kPerBook + kNotes, "player"}}},
      {"save: a stored copy is read-only",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kData + kNotes, "data", t, 0x21);
       },
       Save, {{kData + kNotes, "data"}, {kPerBook + kNotes, "player"}}},
      {"save: no data folder",
       [](auto t) { sim::AddFile(kStorage + kNotes, "player", t); },
       Save, {{kPerBook + kNotes, "player"}}},
      {"save: the application-data folder is read-only",
       [](auto t) {
         // The application-data base cannot be written, so the Customized folder falls back to the
         // all-users base under C:\ProgramData, which receives the player's file as the data
         // folder does; the existing per-book copy stays as it was.
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFolder(kData);
         sim::SetReadOnlyMedium(kAppData + "\\QuiroSys");
       },
       Save,
       {{kPerBook + kNotes, "customized"}, {kData + kNotes, "player"},
        {"C:\\ProgramData\\QuiroSys\\PWVantroViewer\\Customized\\BOOK1" + kNotes, "player"}}},
      {"close: the book is on a read-only medium",
       [](auto t) {
         // An empty expected map means every file present before keeps its content: with the book
         // on a read-only medium, closing writes nothing.
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFile(kData + kNotes, "data", t);
         sim::SetReadOnlyMedium("C:\\Book");
       },
       [] { CloseBookData(kDataFolder, kBookId); }, {}},
      {"close: no player's storage",
       [](auto t) {
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFile(kData + kNotes, "data", t);
       },
       [] { CloseBookData(kDataFolder, kBookId); }, {}},
      {"open: the player's file is newer than every stored copy",
       [](auto t) {
         sim::AddFile(kStorage + kNotes, "player", t + 10 * kSecond);
         sim::AddFile(kPerBook + kNotes, "customized", t);
         sim::AddFile(kData + kNotes, "data", t);
       },
       [] { RestoreUserDataAtOpen(kDataFolder, kBookId); }, {}},
  };
  for (const auto& c : cases) {
    // All cases share one test body, so the simulator is reset and SetUp rerun before each case so
    // that no case sees another's files.
    sim::Reset();
    SetUp();
    c.arrange(t0);
    const auto before = Snapshot();
    c.act();
    const auto after = Snapshot();
    // A lost file fails at once; a file not named in expected must be unchanged, which catches a
    // copy that was cut short or written to the wrong place.
    for (const auto& [path, content] : before) {
      ASSERT_TRUE(after.count(path)) << c.label << ": lost " << path;
      if (!c.expected.count(path)) {
        EXPECT_EQ(after.at(path), content) << c.label << ": " << path;
      }
    }
    for (const auto& [path, content] : c.expected) {
      ASSERT_TRUE(after.count(path)) << c.label << ": missing " << path;
      EXPECT_EQ(after.at(path), content) << c.label << ": " << path;
    }
  }
}

}  // namespace
