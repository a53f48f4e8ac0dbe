// Having the internal-use instance make the player create its storage: the passes of the wait,
// the child's command line and its end.
#include <gtest/gtest.h>

#include <functional>

#include "ReaderDataFixture.h"
#include "platform/Process.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimShell.h"

namespace {

using namespace readerdatatest;

class PrimeFlashStorageTest : public ReaderDataTest {
protected:
  static sim::ProcessScript CreatesStorageAt(int wait) {
    sim::ProcessScript script;
    script.createFolderAtWait = wait;
    script.folderToCreate = kStorage;
    return script;
  }
  static const sim::ProcessRecord& Child() {
    EXPECT_EQ(sim::Processes().size(), 1u);
    return sim::Processes().at(0);
  }
};

TEST_F(PrimeFlashStorageTest, StartsItselfForInternalUseWithoutAWindow) {
  sim::ScriptProcess(CreatesStorageAt(1));
  PrimeFlashStorage();
  EXPECT_EQ(Child().commandLine, "\"C:\\Book\\pagewickvantro.exe\" /internalUse=1");
  EXPECT_TRUE(Child().inheritHandles);
  EXPECT_EQ(Child().creationFlags, platform::CREATE_NO_WINDOW);
}

TEST_F(PrimeFlashStorageTest, ProgramPathWithBlanksIsQuoted) {
  // Unquoted, Windows would first try to start C:\Program.exe.
  sim::SetModuleFileName("C:\\Program Files\\My Book\\pagewickvantro.exe");
  sim::ScriptProcess(CreatesStorageAt(1));
  PrimeFlashStorage();
  EXPECT_EQ(sim::SplitCommandLine(Child().commandLine),
            (std::vector<std::string>{"C:\\Program Files\\My Book\\pagewickvantro.exe", "/internalUse=1"}));
}

TEST_F(PrimeFlashStorageTest, MessagesAreProcessedBeforeTheStartAndOncePerPass) {
  std::vector<size_t> processesAtCall;
  sim::OnProcessMessages([&] { processesAtCall.push_back(sim::Processes().size()); });
  sim::ScriptProcess(CreatesStorageAt(3));
  PrimeFlashStorage();
  EXPECT_EQ(processesAtCall, (std::vector<size_t>{0, 1, 1, 1}));
}

TEST_F(PrimeFlashStorageTest, WaitEndsByCaseAndTheChildIsEndedOnlyWhileItRuns) {
  struct Case {
    const char* label;
    sim::ProcessScript script;
    bool storageBefore;
    int passes;  // waits on the child
    bool terminated;
    platform::DWORD exitCode;
    bool result;
  };
  sim::ProcessScript exitsEarly;
  exitsEarly.exitAtWait = 2;
  exitsEarly.exitCode = 3;
  sim::ProcessScript exitsWithTheFolder = CreatesStorageAt(4);
  exitsWithTheFolder.exitAtWait = 4;
  exitsWithTheFolder.exitCode = 0;
  const Case cases[] = {
      {"folder appears while the child runs", CreatesStorageAt(5), false, 5, true, 0, true},
      {"folder appears in the last pass", CreatesStorageAt(600), false, 600, true, 0, true},
      {"folder never appears", sim::ProcessScript{}, false, 600, true, 0, false},
      {"child exits early", exitsEarly, false, 2, false, 3, false},
      {"child exits as the folder appears", exitsWithTheFolder, false, 4, false, 0, true},
      {"folder there already", sim::ProcessScript{}, true, 1, true, 0, true},
  };
  for (const auto& c : cases) {
    sim::Reset();
    SetUp();
    if (c.storageBefore) sim::AddFolder(kStorage);
    sim::ScriptProcess(c.script);
    EXPECT_EQ(PrimeFlashStorage(), c.result) << c.label;
    const auto& child = Child();
    EXPECT_EQ(child.waits, c.passes) << c.label;
    EXPECT_EQ(child.terminated, c.terminated) << c.label;
    EXPECT_FALSE(child.running) << c.label;
    EXPECT_EQ(child.exitCode, c.exitCode) << c.label;
    EXPECT_EQ(child.openHandles, 0) << c.label;
    EXPECT_EQ(sim::ProcessMessagesCalls(), 1 + c.passes) << c.label;
  }
}

// A pass searches the shared-objects tree only after a change below it, besides the first pass
// and a guard in case a notification was lost, which comes after 10 passes without a search,
// then after 20, 40, ... (passes 1, 11, 31, 71, 151, 311 when nothing changes); a change brings
// the gap back to 10. The outcomes stay those of a search on every pass.
TEST_F(PrimeFlashStorageTest, APassSearchesAfterAChangeOrAtAGuardThatBacksOff) {
  const std::string elsewhere = kAppData + "\\Other\\localhost";
  struct Case {
    const char* label;
    bool rootBefore;          // the shared-objects folder exists at the start
    int changeAt;             // the wait in which the child makes a folder; -1: never
    std::string made;         // that folder
    bool lost;                // its notification is lost
    int passes;
    std::uint64_t searches;   // of the shared-objects folder, the final one included
    bool result;
  };
  const Case cases[] = {
      {"nothing changes", true, -1, "", false, 600, 6 + 1, false},
      {"the folder appears", true, 5, kStorage, false, 5, 2 + 1, true},
      {"the folder appears, its notification lost", true, 5, kStorage, true, 11, 2 + 1, true},
      {"it appears in pass 20, its notification lost", true, 20, kStorage, true, 31, 3 + 1, true},
      {"it appears in pass 100, its notification lost", true, 100, kStorage, true, 151, 5 + 1, true},
      {"the folder appears in the last pass", true, 600, kStorage, false, 600, 7 + 1, true},
      // Searches in passes 1, 5, 15, 35, 75, 155 and 315.
      {"another folder below the tree", true, 5, kSharedObjects + "\\X\\other", false, 600, 7 + 1, false},
      {"a folder outside the tree", true, 5, elsewhere, false, 600, 6 + 1, false},
      {"no tree yet: the whole path appears", false, 7, kStorage, false, 7, 2 + 1, true},
      {"no tree yet: it appears with its notification lost", false, 7, kStorage, true, 11, 2 + 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sim::Reset();
    SetUp();
    if (c.rootBefore) sim::AddFolder(kSharedObjects + "\\8KX2PQ4B");
    sim::ProcessScript script;
    script.onWait = [&](int wait) {
      if (wait != c.changeAt) return;
      sim::LoseChangeNotifications(c.lost);
      sim::AddFolder(c.made);
      sim::LoseChangeNotifications(false);
    };
    sim::ScriptProcess(script);
    sim::CountSearchesOf(kSharedObjects);
    EXPECT_EQ(PrimeFlashStorage(), c.result);
    EXPECT_EQ(Child().waits, c.passes);
    EXPECT_EQ(sim::SearchesCounted(), c.searches);
    EXPECT_EQ(sim::ProcessMessagesCalls(), 1 + c.passes);
    EXPECT_EQ(sim::OpenChangeNotifications(), 0);
  }
}

TEST_F(PrimeFlashStorageTest, WithoutAWatchEveryPassSearches) {
  // The application-data folder is missing: nothing to watch.
  sim::RemoveShellFolder(CSIDL_APPDATA);
  sim::ScriptProcess(sim::ProcessScript{});
  sim::CountSearchesOf("\\Macromedia\\Flash Player\\#SharedObjects");
  EXPECT_FALSE(PrimeFlashStorage());
  EXPECT_EQ(Child().waits, 600);
  EXPECT_EQ(sim::SearchesCounted(), 600u + 1u);
}

TEST_F(PrimeFlashStorageTest, TheBudgetIsSixHundredPassesOfAHundredMilliseconds) {
  PrimeFlashStorage();
  EXPECT_EQ(Child().waits, 600);
  EXPECT_EQ(Child().waitedMilliseconds, 60000u);
}

TEST_F(PrimeFlashStorageTest, AChildThatCannotStartEndsTheWaitAfterOnePass) {
  sim::ProcessScript script;
  script.startError = platform::ERROR_FILE_NOT_FOUND;
  sim::ScriptProcess(script);
  EXPECT_FALSE(PrimeFlashStorage());
  EXPECT_FALSE(Child().started);
  EXPECT_EQ(sim::ProcessMessagesCalls(), 2);
}

TEST_F(PrimeFlashStorageTest, AFolderMadeByTheMessagesOfAFailedStartStillCounts) {
  sim::ProcessScript script;
  script.startError = platform::ERROR_FILE_NOT_FOUND;
  sim::ScriptProcess(script);
  sim::OnProcessMessages([] {
    if (!sim::Processes().empty()) sim::AddFolder(kStorage);
  });
  EXPECT_TRUE(PrimeFlashStorage());
}

TEST_F(PrimeFlashStorageTest, OpeningWithoutStorageRestoresOnceTheChildMadeIt) {
  sim::AddFile(kData + "\\BOOK1_notes.sol", "notes", t0);
  sim::ScriptProcess(CreatesStorageAt(7));
  RestoreUserDataAtOpen(kDataFolder, kBookId);
  EXPECT_EQ(sim::FileContent(kStorage + "\\BOOK1_notes.sol"), "notes");
  EXPECT_TRUE(Child().terminated);
}

// Every road of the restore at open, with stored notes older than the player's file: only a
// player file that was there before this run is kept; one that appeared while priming ran was made
// by the internal-use instance's movie, empty, and must not be saved over the notes at close.
TEST_F(PrimeFlashStorageTest, OnlyAPlayerFileFromBeforeTheRunSurvivesTheOpen) {
  const std::string notes = "\\BOOK1_notes.sol";
  const auto freshFile = [notes] { sim::AddFile(kStorage + notes, "fresh, empty", sim::Now()); };
  struct Case {
    const char* label;
    std::function<void()> arrange;
    const char* player;  // the player's file after the open; empty: none
    size_t children;
  };
  const Case cases[] = {
      {"storage there with notes a close did not save",
       [&] { sim::AddFile(kStorage + notes, "unsaved notes", t0 + 60 * kSecond); }, "unsaved notes", 0},
      {"storage there with an older file",
       [&] { sim::AddFile(kStorage + notes, "old", t0 - 60 * kSecond); }, "stored", 0},
      {"the child's movie makes the folder and a fresh file",
       [&] {
         sim::ProcessScript child;
         child.onWait = [&](int wait) {
           if (wait == 2) freshFile();
         };
         sim::ScriptProcess(child);
       },
       "stored", 1},
      {"the child makes them and exits",
       [&] {
         sim::ProcessScript child;
         child.onWait = [&](int wait) {
           if (wait == 3) freshFile();
         };
         child.exitAtWait = 3;
         sim::ScriptProcess(child);
       },
       "stored", 1},
      {"the child cannot start; they appear while messages are processed",
       [&] {
         sim::ProcessScript child;
         child.startError = platform::ERROR_FILE_NOT_FOUND;
         sim::ScriptProcess(child);
         sim::OnProcessMessages([&] {
           if (!sim::Processes().empty() && !sim::Exists(kStorage)) freshFile();
         });
       },
       "stored", 1},
      {"the storage never appears", [] {}, "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    sim::Reset();
    SetUp();
    sim::AddFile(kPerBook + notes, "stored", t0);
    sim::AddFile(kData + notes, "stored", t0);
    c.arrange();
    RestoreUserDataAtOpen(kDataFolder, kBookId);
    EXPECT_EQ(sim::FileContent(kStorage + notes), c.player);
    EXPECT_EQ(sim::Processes().size(), c.children);
    // The close saves what the player holds: the notes are never lost.
    CloseBookData(kDataFolder, kBookId);
    const std::string saved = *c.player ? c.player : "stored";
    EXPECT_EQ(sim::FileContent(kPerBook + notes), saved);
    EXPECT_EQ(sim::FileContent(kData + notes), saved);
  }
}

TEST_F(PrimeFlashStorageTest, OpeningWhenTheFolderNeverAppearsCopiesNothing) {
  sim::AddFile(kData + "\\BOOK1_notes.sol", "notes", t0);
  const auto before = Snapshot();
  RestoreUserDataAtOpen(kDataFolder, kBookId);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Child().waits, 600);
}

}  // namespace
