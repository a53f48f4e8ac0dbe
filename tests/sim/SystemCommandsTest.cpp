// The launcher window's system commands and the order of its close-down.
#include <gtest/gtest.h>

#include <string>

#include "LauncherSimBook.h"
#include "app/Launcher.h"
#include "environment/AboutDlg.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimUi.h"
#include "tools/WhiteBoardHost.h"

using platform::HWND;

namespace {

// Counts the forms the simulator has recorded, so a test can check that a modal run made no form
// besides the launcher.
int FormsMade() { return static_cast<int>(sim::Forms().size()); }

}  // namespace

TEST(SystemCommands, OwnCommandsRunTheirOperations) {
  struct Case {
    platform::WPARAM command;
    int processes;   // started by the command
    bool whiteBoard;
    int modalRuns;
  };
  const Case cases[] = {
      {1526, 0, false, 1},  // About
      {1527, 0, true, 0},   // whiteboard
      {1528, 1, false, 0},  // calculator
      {1525 + 4, 0, false, 0},  // not one of the launcher's: the standard handling does nothing
      {0xF000 + 1526, 0, false, 0},  // the whole value is compared, not the masked one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // The simulator is reset and a new launcher is made for every case, so the process, whiteboard
    // and modal-run counts reflect that one command alone.
    sim::Reset();
    auto launcher = platform::CreateForm<TfmLauncher>();
    platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, c.command, 0);
    EXPECT_EQ(c.processes, static_cast<int>(sim::Processes().size()));
    EXPECT_EQ(c.whiteBoard, launcher->WhiteBoard() != nullptr);
    EXPECT_EQ(c.modalRuns, sim::ModalRuns());
    // Only the calculator case starts a process; its command line must be exactly Calc.exe.
    if (c.processes) {
      EXPECT_EQ("Calc.exe", sim::Processes()[0].commandLine);
    }
  }
}

// The About dialog runs as a modal form: the launcher is disabled while it runs, enabled again
// afterwards, and the dialog form is destroyed once it closes.
TEST(SystemCommands, AboutRunsModallyOverTheLauncherAndIsFreedAfterwards) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->Show();
  bool launcherDisabled = false;
  std::u16string caption;
  // A modal step runs inside the next modal loop and receives the form shown there; closing that
  // form ends the loop, so the step also decides when the About run returns.
  sim::AddModalStep([&](platform::TForm& form) {
    caption = form.Caption();
    launcherDisabled = !sim::Window(launcher->Handle()).enabled;
    form.Close();
  });
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, kAboutCommand, 0);
  EXPECT_EQ(u"About Pagewick Vantro Viewer", caption);
  EXPECT_TRUE(launcherDisabled);
  EXPECT_TRUE(sim::Window(launcher->Handle()).enabled);
  EXPECT_TRUE(sim::Forms().back().destroyed);
}

// The launcher itself is shown modally. SC_MINIMIZE inside the loop must iconify the application
// window, and SC_CLOSE must end the run with mrCancel. The second queued step belongs to a later
// modal loop that never starts, and no form besides the launcher is made.
TEST(SystemCommands, StandardCommandsStillWork) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  bool ranOn = false;
  sim::AddModalStep([&](platform::TForm& form) {
    platform::SendMessageA(form.Handle(), platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
    EXPECT_TRUE(sim::Window(platform::ApplicationHandle()).iconic);
    platform::SendMessageA(form.Handle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
  });
  sim::AddModalStep([&](platform::TForm&) { ranOn = true; });
  EXPECT_EQ(platform::mrCancel, launcher->ShowModal());
  EXPECT_FALSE(ranOn);
  EXPECT_EQ(1, FormsMade());
}

// Destroying the launcher posts WM_CLOSE to the windows of its companion processes, which are
// found by process id: the calculator's window first, then the editor's, even though the editor
// was opened first.
TEST(CloseDown, ClosesTheCalculatorFirstThenTheTextEditor) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->OpenNotepad();
  launcher->OpenCalculator();
  const HWND editor = sim::AddWindow("Notepad", u"Untitled", launcher->NotepadProcess().dwProcessId, 70);
  const HWND calculator = sim::AddWindow("CalcFrame", u"Calculator", launcher->CalculatorProcess().dwProcessId, 71);
  launcher.reset();
  const auto posted = sim::PostedMessages();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ(calculator, posted[0].window);
  EXPECT_EQ(editor, posted[1].window);
  EXPECT_EQ(platform::WM_CLOSE, posted[0].message);
  EXPECT_EQ(platform::WM_CLOSE, posted[1].message);
}

// Here the calculator has no window, so only the editor gets a WM_CLOSE. Process 0, the editor
// opened first, is left to close itself, while process 1, the calculator, is terminated.
TEST(CloseDown, WindowlessCompanionIsTerminatedTheOtherAskedToClose) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->OpenNotepad();
  launcher->OpenCalculator();
  const HWND editor = sim::AddWindow("Notepad", u"Untitled", launcher->NotepadProcess().dwProcessId, 70);
  launcher.reset();
  ASSERT_EQ(1u, sim::PostedMessages().size());
  EXPECT_EQ(editor, sim::PostedMessages()[0].window);
  EXPECT_FALSE(sim::Processes()[0].terminated);
  EXPECT_TRUE(sim::Processes()[1].terminated);
}

TEST(CloseDown, InternalUseLauncherAndUnopenedBookStillCloseTheCompanions) {
  // The same close-down runs with and without the /InternalUse=1 command line and with no book
  // read; in both runs the windowless calculator is terminated.
  for (const bool internalUse : {true, false}) {
    SCOPED_TRACE(internalUse);
    sim::Reset();
    if (internalUse) sim::SetCommandLine("C:\\Book\\pagewickvantro.exe /InternalUse=1");
    auto launcher = platform::CreateForm<TfmLauncher>();
    launcher->OpenCalculator();
    launcher.reset();
    EXPECT_TRUE(sim::Processes()[0].terminated);
  }
}

// After a launching page is read, close-down still posts WM_CLOSE to the calculator's window, and
// it also leaves the reader's stored file from the storage folder in the book's data folder.
TEST(CloseDown, BookLauncherClosesItsCompanionsAndSavesTheReaderData) {
  using namespace launchersim;
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::AddFile(In(kStorage, "bk42_notes.sol"), "notes");
  auto launcher = platform::CreateForm<TfmLauncher>();
  ASSERT_TRUE(launcher->ReadLaunchingPage(kPage));
  launcher->OpenCalculator();
  sim::AddWindow("CalcFrame", u"Calculator", launcher->CalculatorProcess().dwProcessId, 71);
  launcher.reset();
  ASSERT_EQ(1u, sim::PostedMessages().size());
  EXPECT_EQ(platform::WM_CLOSE, sim::PostedMessages()[0].message);
  EXPECT_EQ("notes", sim::FileContent(In(kDataFolder, "bk42_notes.sol")));
}
