// Start-up and book opening against the simulated machine: what the reader sees on each road,
// the browser's address, the reader's data at open and close, and the exit code.
#include <gtest/gtest.h>

#include <map>

#include "LauncherSimBook.h"
#include "app/Main.h"
#include "platform/FileSystem.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimCom.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimUi.h"

using namespace launchersim;

namespace {

constexpr char kPlayerMessage[] = "Adobe Flash Player 9 is required. Please install and launch again.";
// The page error names the page by its full path and ends with a full stop.
const std::string kPageError = std::string("There are some errors in ") + kPage + ".";

// The launcher window: the first form made.
sim::WindowRecord LauncherRecord() {
  // Forms are listed in creation order and the launcher is the first one made; throwing instead of
  // returning keeps a test from reading a record that does not exist.
  const auto forms = sim::Forms();
  if (forms.empty()) throw std::logic_error("no launcher window was made");
  return forms.front();
}

}  // namespace

// With no launching page nothing is shown and nothing is navigated, whether or not a player is
// installed; the window is made, stays hidden and is destroyed, and the exit code is 0.
TEST(OpenBook, WithoutPageNothingIsShownWhetherOrNotPlayerIsThere) {
  for (const bool player : {false, true}) {
    sim::Reset();
    if (player) InstallPlayer();
    EXPECT_EQ(0, RunProgram());
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(0, sim::ModalRuns());
    EXPECT_TRUE(sim::Navigations().empty());
    EXPECT_FALSE(LauncherRecord().visible);
    EXPECT_TRUE(LauncherRecord().destroyed);
  }
}

// The player check comes before the page is read: an unregistered control, a control at version 8,
// or a registration naming a missing file all show only the player message.
TEST(OpenBook, WithoutSuitablePlayerOnlyThePlayerMessageIsShownAndThePageIsNotRead) {
  struct Case {
    const char* name;
    void (*setUp)();
  };
  const Case cases[] = {
      {"not registered", [] {}},
      {"version 8", [] { InstallPlayer("8,0,35,0"); }},
      {"registered file missing",
       [] {
         InstallPlayer();
         // The registration is pointed at a path with no file, so no version can be read from it.
         sim::SetRegistryString(platform::HKEY_CLASSES_ROOT,
                                "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32", "",
                                "C:\\nowhere\\Flash.ocx");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    c.setUp();
    WriteBook();
    // Were the page read, it would raise and nothing at all would be shown.
    sim::SetLocked(kPage, true);
    EXPECT_EQ(0, RunProgram());
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    const auto box = sim::MessageBoxes().front();
    EXPECT_EQ(kPlayerMessage, box.text);
    EXPECT_EQ("Information", box.caption);
    EXPECT_EQ(platform::MB_OK | platform::MB_ICONINFORMATION, box.type);
    EXPECT_EQ(0, sim::ModalRuns());
    EXPECT_TRUE(sim::Navigations().empty());
  }
}

// Every fault in the page, the main file or the package descriptor ends in one information box
// naming the page, with no modal run, no navigation and no folder made.
TEST(OpenBook, FaultyPageOrBookFilesShowTheErrorWithTheFullPagePath) {
  struct Case {
    const char* name;
    void (*spoil)();
  };
  const Case cases[] = {
      {"no urlOfFlipBook", [] { sim::AddFile(kPage, Page("<title>T</title>", "var urlOfMain = \"book.html\";\r\n")); }},
      {"no urlOfMain", [] { sim::AddFile(kPage, Page("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\n")); }},
      {"urlOfMain in the compact form",
       [] {
         // Without spaces around the equals sign, urlOfMain is not found, so the page counts as
         // lacking it.
         sim::AddFile(kPage, Page("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain=\"book.html\";\r\n"));
       }},
      {"main file missing", [] { platform::DeleteFileA("C:\\Book\\book.html"); }},
      {"package descriptor missing", [] { platform::DeleteFileA("C:\\Book\\book.opf"); }},
      {"descriptor without bookid", [] { sim::AddFile("C:\\Book\\book.opf", "<package><drm_enabled/></package>"); }},
      {"descriptor with another root", [] { sim::AddFile("C:\\Book\\book.opf", "<book><drm_enabled bookid=\"x\"/></book>"); }},
      {"descriptor not XML", [] { sim::AddFile("C:\\Book\\book.opf", "nothing of the kind"); }},
      // Appended to the page folder like a relative one: C:/Book/C:/Book/book.html.
      {"absolute urlOfMain",
       [] {
         sim::AddFile(kPage, Page("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain = \"C:/Book/book.html\";\r\n"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    InstallPlayer();
    MakeStorage();
    WriteBook();
    c.spoil();
    EXPECT_EQ(0, RunProgram());
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ(kPageError, sim::MessageBoxes().front().text);
    EXPECT_EQ("Information", sim::MessageBoxes().front().caption);
    EXPECT_EQ(0, sim::ModalRuns());
    EXPECT_TRUE(sim::Navigations().empty());
    // Never opened: nothing is saved, and no data folder is made anywhere.
    EXPECT_FALSE(sim::Exists(kDataFolder));
    EXPECT_FALSE(sim::Exists("C:\\resources"));
  }
}

// Only .htm or .html pages are read, with letter case ignored; a missing page is refused too, and
// OpenBook on a refused page shows the error and returns mrCancel.
TEST(OpenBook, PageWithoutHtmExtensionIsFaulty) {
  InstallPlayer();
  WriteBook();
  sim::AddFile("C:\\Book\\book.txt", Page("<title>T</title>", kVariables));
  sim::AddFile("C:\\Book\\book.HTM", Page("<title>T</title>", kVariables));
  auto launcher = platform::CreateForm<TfmLauncher>();
  EXPECT_FALSE(launcher->ReadLaunchingPage("C:\\Book\\book.txt"));
  EXPECT_FALSE(launcher->ReadLaunchingPage("C:\\Book\\missing.html"));
  EXPECT_TRUE(launcher->ReadLaunchingPage("C:\\Book\\book.HTM"));
  EXPECT_EQ(platform::mrCancel, launcher->OpenBook("C:\\Book\\book.txt"));
  ASSERT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_EQ("There are some errors in C:\\Book\\book.txt.", sim::MessageBoxes().front().text);
}

TEST(OpenBook, ParsedPageGivesAbsoluteMainFileAndBookIdentity) {
  InstallPlayer();
  WriteBook();
  auto launcher = platform::CreateForm<TfmLauncher>();
  ASSERT_TRUE(launcher->ReadLaunchingPage(kPage));
  EXPECT_EQ("C:/Book/book.html", launcher->Params().UrlOfMain);
  EXPECT_EQ(kBookId, launcher->Params().BookId);
  EXPECT_EQ("C:\\Book\\book_opf_files\\", launcher->Params().BookFilesDir);
  EXPECT_EQ("C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\", launcher->BookDataFolder());
}

// urlOfFlipBook is resolved against the main file's folder, here C:\Book\files, so a descriptor
// beside the page is not found; a second window made after the right file is added reads it.
TEST(OpenBook, DescriptorLiesInTheMainFilesFolder) {
  InstallPlayer();
  sim::AddFile(kPage, Page("<title>T</title>", "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain = \"files/main.html\";\r\n"));
  sim::AddFile("C:\\Book\\files\\main.html", "<html></html>");
  sim::AddFile("C:\\Book\\book.opf", "<package><drm_enabled bookid=\"wrong-place\"/></package>");
  auto launcher = platform::CreateForm<TfmLauncher>();
  EXPECT_FALSE(launcher->ReadLaunchingPage(kPage));
  sim::AddFile("C:\\Book\\files\\book.opf", "<package><drm_enabled bookid=\"right-place\"/></package>");
  auto second = platform::CreateForm<TfmLauncher>();
  EXPECT_TRUE(second->ReadLaunchingPage(kPage));
  EXPECT_EQ("right-place", second->Params().BookId);
}

// The title's entities and its UTF-8 are decoded; the checks run inside the modal run, so
// navigation and the enabled timer must both come before it.
TEST(OpenBook, OpenedBookIsNavigatedThenRunModallyWithItsTitle) {
  InstallPlayer();
  MakeStorage();
  WriteBook("<title>Garden &quot;Birds&quot; \xE2\x80\x93 \xCE\xA9</title>");
  bool checked = false;
  sim::AddModalStep([&](platform::TForm& form) {
    auto& launcher = dynamic_cast<TfmLauncher&>(form);
    EXPECT_EQ(u"Garden \"Birds\" \u2013 \u03A9", launcher.Caption());
    // The task-bar text in the ANSI code page: the dash is there, the omega is not.
    EXPECT_EQ("Garden \"Birds\" \x96 ?", platform::ApplicationTitle());
    EXPECT_TRUE(launcher.CheckAppIdTimer().Enabled());
    EXPECT_EQ(1u, sim::Navigations().size());
    EXPECT_TRUE(sim::MessageBoxes().empty());
    checked = true;
  });
  EXPECT_EQ(0, RunProgram());
  EXPECT_TRUE(checked);
  EXPECT_EQ(1, sim::ModalRuns());
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

// An empty title line leaves the default name as both the caption and the task-bar title.
TEST(OpenBook, PageWithoutTitleShowsTheDefaultCaption) {
  InstallPlayer();
  MakeStorage();
  WriteBook("");
  std::u16string caption;
  sim::AddModalStep([&](platform::TForm& form) { caption = form.Caption(); });
  EXPECT_EQ(0, RunProgram());
  EXPECT_EQ(u"Pagewick Vantro", caption);
  EXPECT_EQ("Pagewick Vantro", platform::ApplicationTitle());
}

// The address is the page path, then ?pn= and the page-number switch, with &nopdf=1 appended when
// the book's resources\_pdfs_ folder is absent; the quoted /PN= case shows that the switch name
// ignores letter case and that the quotes are removed.
TEST(OpenBook, AddressCarriesThePageNumberAndTellsWhenThereAreNoPdfs) {
  struct Case {
    const char* commandLine;
    bool pdfFolder;
    const char16_t* address;
  };
  const Case cases[] = {
      {"C:\\Book\\pagewickvantro.exe /pn=5", true, u"C:\\Book\\pagewickvantro.html?pn=5"},
      {"C:\\Book\\pagewickvantro.exe /pn=5", false, u"C:\\Book\\pagewickvantro.html?pn=5&nopdf=1"},
      {"C:\\Book\\pagewickvantro.exe", true, u"C:\\Book\\pagewickvantro.html?pn="},
      {"C:\\Book\\pagewickvantro.exe", false, u"C:\\Book\\pagewickvantro.html?pn=&nopdf=1"},
      // Nothing is escaped.
      {"C:\\Book\\pagewickvantro.exe \"/PN=a b&c\"", false, u"C:\\Book\\pagewickvantro.html?pn=a b&c&nopdf=1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commandLine);
    sim::Reset();
    sim::SetCommandLine(c.commandLine);
    InstallPlayer();
    MakeStorage();
    WriteBook();
    if (c.pdfFolder) sim::AddFolder("C:\\Book\\resources\\_pdfs_");
    EXPECT_EQ(0, RunProgram());
    ASSERT_EQ(1u, sim::Navigations().size());
    EXPECT_EQ(c.address, sim::Navigations().front());
  }
}

// Only a folder counts as the PDF folder; a plain file of that name still gives nopdf.
TEST(OpenBook, FileNamedLikeThePdfFolderDoesNotCountAsTheFolder) {
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::AddFile("C:\\Book\\resources\\_pdfs_", "a file");
  EXPECT_EQ(0, RunProgram());
  ASSERT_EQ(1u, sim::Navigations().size());
  EXPECT_EQ(u"C:\\Book\\pagewickvantro.html?pn=&nopdf=1", sim::Navigations().front());
}

// The 0xFC byte of the ANSI module path becomes U+00FC in the wide address.
TEST(OpenBook, AddressIsWidenedFromTheAnsiCodePage) {
  sim::SetModuleFileName("C:\\B\xFC" "cher\\pagewickvantro.exe");
  InstallPlayer();
  MakeStorage();
  sim::AddFile("C:\\B\xFC" "cher\\pagewickvantro.html", Page("<title>T</title>", kVariables));
  sim::AddFile("C:\\B\xFC" "cher\\book.html", "<html></html>");
  sim::AddFile("C:\\B\xFC" "cher\\book.opf", "<package><drm_enabled bookid=\"b\"/></package>");
  EXPECT_EQ(0, RunProgram());
  ASSERT_EQ(1u, sim::Navigations().size());
  EXPECT_EQ(u"C:\\B\u00FCcher\\pagewickvantro.html?pn=&nopdf=1", sim::Navigations().front());
}

// Stored files from the data folder reach the player storage before the modal run; at close only
// files named with the book id go back to the data folder and to the Customized folder.
TEST(OpenBook, ReaderDataIsRestoredBeforeNavigationAndSavedAtClose) {
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::AddFile(In(kDataFolder, "bk42_notes.sol"), "from the book's data folder");
  sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
  sim::AddFile(In(kStorage, "other_marks.sol"), "another book's");
  bool restoredBeforeRun = false;
  sim::AddModalStep([&](platform::TForm&) {
    restoredBeforeRun = sim::FileContent(In(kStorage, "bk42_notes.sol")) == "from the book's data folder";
  });
  EXPECT_EQ(0, RunProgram());
  EXPECT_TRUE(restoredBeforeRun);
  EXPECT_EQ("made while reading", sim::FileContent(In(kDataFolder, "bk42_marks.sol")));
  EXPECT_EQ("made while reading", sim::FileContent(In(kCustomized, "bk42_marks.sol")));
  EXPECT_FALSE(sim::Exists(In(kDataFolder, "other_marks.sol")));
  EXPECT_TRUE(sim::Processes().empty()) << "no priming with a storage folder";
}

// With no storage folder, a second copy of the program is started with /internalUse=1 so that the
// player makes the folder; the launcher waits for it, terminates the child, then retries the
// restore before navigating.
TEST(OpenBook, WithoutStorageFolderPrimingRunsBeforeNavigationAndRestoreIsTriedAgain) {
  InstallPlayer();
  WriteBook();
  sim::AddFile(In(kDataFolder, "bk42_notes.sol"), "stored");
  // The 99 survives only if no wait ever happens, because each wait overwrites it with the
  // navigation count.
  size_t navigationsWhilePriming = 99;
  sim::ProcessScript child;
  child.createFolderAtWait = 2;
  child.folderToCreate = kStorage;
  child.onWait = [&](int) { navigationsWhilePriming = sim::Navigations().size(); };
  sim::ScriptProcess(child);
  EXPECT_EQ(0, RunProgram());
  ASSERT_EQ(1u, sim::Processes().size());
  EXPECT_EQ("\"" + std::string(kProgram) + "\" /internalUse=1", sim::Processes().front().commandLine);
  EXPECT_TRUE(sim::Processes().front().terminated);
  EXPECT_EQ(0u, navigationsWhilePriming);
  EXPECT_EQ(1u, sim::Navigations().size());
  EXPECT_EQ("stored", sim::FileContent(In(kStorage, "bk42_notes.sol")));
  EXPECT_EQ(1, sim::ModalRuns());
}

TEST(OpenBook, BringToFrontRequestWhilePrimingStillRunsTheBook) {
  // The window exists, hidden, while priming processes messages; another program may then ask
  // for it, and the request restores it before the modal run shows it.
  struct Case {
    const char* label;
    bool send;
  };
  for (const Case& c : {Case{"posted", false}, Case{"sent", true}}) {
    SCOPED_TRACE(c.label);
    sim::Reset();
    InstallPlayer();
    WriteBook();
    sim::ProcessScript child;
    child.createFolderAtWait = 3;
    child.folderToCreate = kStorage;
    sim::ScriptProcess(child);
    bool asked = false;
    // Fires once, on the first message pumping after the child process is started, and targets the
    // launcher window while it is still hidden.
    sim::OnProcessMessages([&] {
      if (asked || sim::Processes().empty()) return;
      asked = true;
      const platform::HWND window = LauncherRecord().handle;
      if (c.send)
        platform::SendMessageA(window, 0x046C, 0, 0);
      else
        platform::PostMessageA(window, 0x046C, 0, 0);
    });
    bool ran = false;
    sim::AddModalStep([&](platform::TForm& form) {
      // The modal run must show the window whichever way the request arrived.
      ran = form.Visible();
      EXPECT_TRUE(dynamic_cast<TfmLauncher&>(form).CheckAppIdTimer().Enabled());
    });
    EXPECT_EQ(0, RunProgram());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ran);
    EXPECT_EQ(1, sim::ModalRuns());
    EXPECT_EQ(1u, sim::Navigations().size());
    EXPECT_TRUE(sim::MessageBoxes().empty());
  }
}

// A child that exits before any storage appears only ends the wait: the book opens with no
// message.
TEST(OpenBook, StorageThatNeverAppearsStillOpensTheBook) {
  InstallPlayer();
  WriteBook();
  sim::ProcessScript child;
  child.exitAtWait = 3;  // the child gives up early
  sim::ScriptProcess(child);
  EXPECT_EQ(0, RunProgram());
  EXPECT_EQ(1u, sim::Processes().size());
  EXPECT_EQ(1u, sim::Navigations().size());
  EXPECT_EQ(1, sim::ModalRuns());
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

// An internal-use instance neither primes, nor restores, nor saves, even though the storage and a
// book file appear while it runs.
TEST(OpenBook, InternalUseInstanceOpensWithoutRestoreOrSave) {
  sim::SetCommandLine(std::string(kProgram) + " /internalUse=1");
  InstallPlayer();
  WriteBook();  // no storage folder: a normal instance would prime
  sim::AddFile(In(kDataFolder, "bk42_notes.sol"), "stored");
  sim::ProcessScript child;
  child.createFolderAtWait = 1;
  child.folderToCreate = kStorage;
  sim::ScriptProcess(child);
  bool internalUse = false;
  sim::AddModalStep([&](platform::TForm& form) {
    internalUse = dynamic_cast<TfmLauncher&>(form).InternalUse();
    // The player makes its storage while the book is open.
    sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
  });
  EXPECT_EQ(0, RunProgram());
  EXPECT_TRUE(internalUse);
  EXPECT_TRUE(sim::Processes().empty());
  EXPECT_EQ(1u, sim::Navigations().size());
  EXPECT_FALSE(sim::Exists(In(kStorage, "bk42_notes.sol")));
  EXPECT_FALSE(sim::Exists(In(kDataFolder, "bk42_marks.sol")));
  EXPECT_FALSE(sim::Exists(kCustomized));
}

// Errors before the modal run show nothing, yet the window is still freed and COM released; a
// refused navigation comes after the page is read, so that case saves the reader's data at close,
// while the locked page does not.
TEST(OpenBook, ErrorsBeforeTheModalRunEndQuietlyAfterTheWindowIsFreed) {
  struct Case {
    const char* name;
    void (*fail)();
    bool saved;  // the book was read, so its data is saved at close
  };
  const Case cases[] = {
      {"page locked by another program", [] { sim::SetLocked(kPage, true); }, false},
      {"navigation refused", [] { sim::FailNavigate(static_cast<platform::HRESULT>(0x80004005)); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    InstallPlayer();
    MakeStorage();
    WriteBook();
    sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
    c.fail();
    EXPECT_EQ(0, RunProgram());
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(0, sim::ModalRuns());
    EXPECT_TRUE(LauncherRecord().destroyed);
    EXPECT_EQ(c.saved, sim::Exists(In(kDataFolder, "bk42_marks.sol")));
    EXPECT_FALSE(sim::Exists("C:\\resources"));
    EXPECT_EQ(0, sim::ComInitializations());
  }
}

// COM is initialised once for the whole run and released once, after the window is gone.
TEST(OpenBook, ComIsInitialisedBeforeTheWindowAndReleasedAfterIt) {
  InstallPlayer();
  MakeStorage();
  WriteBook();
  int duringRun = -1;
  sim::AddModalStep([&](platform::TForm&) { duringRun = sim::ComInitializations(); });
  EXPECT_EQ(0, RunProgram());
  EXPECT_EQ(1, duringRun);
  EXPECT_EQ(1, sim::ComInitializeCalls());
  EXPECT_EQ(1, sim::ComUninitializeCalls());
  EXPECT_EQ(0, sim::ComInitializations());
}

// A failed COM initialisation is not balanced by an uninitialise call.
TEST(OpenBook, FailedComInitialisationIsNotUndone) {
  sim::FailComInitialize(static_cast<platform::HRESULT>(0x80004005));
  EXPECT_EQ(0, RunProgram());
  EXPECT_EQ(0, sim::ComUninitializeCalls());
}

// A book on a read-only medium still opens, but nothing is saved, not even to the per-user
// Customized folder.
TEST(OpenBook, ReadOnlyBookOpensButSavesNothingAtClose) {
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
  sim::SetReadOnlyMedium("C:\\Book");
  EXPECT_EQ(0, RunProgram());
  EXPECT_EQ(1, sim::ModalRuns());
  EXPECT_FALSE(sim::Exists(In(kDataFolder, "bk42_marks.sol")));
  EXPECT_FALSE(sim::Exists(kCustomized));
}

// A posted WM_CLOSE ends the modal run with mrCancel before the second step; the later OpenBook on
// a missing page also returns mrCancel without a modal run, so that step is never used.
TEST(OpenBook, CloseByMessageEndsTheRunWithCancel) {
  InstallPlayer();
  MakeStorage();
  WriteBook();
  auto launcher = platform::CreateForm<TfmLauncher>();
  sim::AddModalStep([](platform::TForm& form) { platform::PostMessageA(form.Handle(), platform::WM_CLOSE, 0, 0); });
  sim::AddModalStep([](platform::TForm&) { ADD_FAILURE() << "the run went on after WM_CLOSE"; });
  EXPECT_EQ(platform::mrCancel, launcher->OpenBook(kPage));
  EXPECT_EQ(platform::mrCancel, launcher->OpenBook("C:\\Book\\missing.html"));
}

// The clock is set an hour ahead, so the player's empty file made during priming is an hour newer
// than the stored notes; even so, the stored notes are what the book sees and what both saved
// copies keep.
TEST(OpenBook, FreshPlayerFileMadeWhilePrimingGivesWayToTheStoredNotes) {
  InstallPlayer();
  WriteBook();
  sim::AddFile(In(kDataFolder, "bk42_notes.sol"), "notes");
  sim::AddFile(In(kCustomized, "bk42_notes.sol"), "notes");
  sim::SetNow(sim::kDefaultTime + 3600ULL * 10000000ULL);
  // No storage yet: the internal-use instance's movie stores its shared object, and the player
  // makes the folder with a fresh, empty file of the book, stamped now.
  sim::ProcessScript child;
  child.onWait = [](int wait) {
    if (wait == 2) sim::AddFile(In(kStorage, "bk42_notes.sol"), "", sim::Now());
  };
  sim::ScriptProcess(child);
  std::string whileOpen;
  sim::AddModalStep([&](platform::TForm&) { whileOpen = sim::FileContent(In(kStorage, "bk42_notes.sol")); });
  EXPECT_EQ(0, RunProgram());
  EXPECT_EQ(1u, sim::Processes().size());
  EXPECT_EQ("notes", whileOpen);
  EXPECT_EQ("notes", sim::FileContent(In(kDataFolder, "bk42_notes.sol")));
  EXPECT_EQ("notes", sim::FileContent(In(kCustomized, "bk42_notes.sol")));
}

// Identities with separators, a drive prefix, a tab from the &#9; entity, or a lone dot or two
// dots cannot serve as a single folder name; the book still opens and navigates, no priming starts
// even without storage, and no reader data moves.
TEST(OpenBook, IdentityThatCannotNameAFolderOpensTheBookWithoutReaderData) {
  const char* const identities[] = {
      "..\\..\\..\\..\\..\\Desktop\\Planted", "../../Planted", "a\\b", "a/b", "C:Planted", "c:\\Planted",
      "tab&#9;id", ".", "..",
  };
  const std::string appData = "C:\\users\\reader\\AppData\\Roaming";
  for (const char* id : identities) {
    for (const bool storage : {true, false}) {
      SCOPED_TRACE(std::string(id) + (storage ? ", with storage" : ", without storage"));
      sim::Reset();
      InstallPlayer();
      WriteBook("<title>T</title>", id);
      if (storage) {
        MakeStorage();
        sim::AddFile(In(kStorage, "other.sol"), "the player's, of another book");
      }
      sim::AddFile(appData + "\\QuiroSys\\PWVantroViewer\\Customized\\other\\other.sol", "another book's");
      sim::AddFile(In(kDataFolder, "notes.sol"), "in the book's data folder");
      const auto treeBefore = sim::ListTree("C:\\");
      std::map<std::string, std::string> before;
      for (const auto& path : treeBefore) before[path] = sim::FileContent(path);
      EXPECT_EQ(0, RunProgram());
      EXPECT_EQ(1u, sim::Navigations().size());
      EXPECT_EQ(1, sim::ModalRuns());
      EXPECT_TRUE(sim::MessageBoxes().empty());
      EXPECT_TRUE(sim::Processes().empty()) << "primed";
      // Nothing restored or saved: every file and folder as it was.
      EXPECT_EQ(treeBefore, sim::ListTree("C:\\"));
      for (const auto& [path, content] : before) EXPECT_EQ(content, sim::FileContent(path)) << path;
    }
  }
}
