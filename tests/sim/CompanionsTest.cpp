// Companion programs against the simulated machine: starting, raising, starting anew, failures,
// closing, the window search and shell-opened resources.
#include <gtest/gtest.h>

#include <string>

#include "app/Launcher.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimShell.h"
#include "platform/sim/SimUi.h"
#include "tools/Companions.h"

using platform::HWND;
using platform::ProcessInformation;

namespace {

// One companion with its launcher operations, so that both run through the same cases.
struct CompanionCase {
  // Shown by SCOPED_TRACE, so a failing check names the companion it ran for.
  const char* name;
  // Expected twice in the started process: as the bare command line, and appended to the system
  // folder as the application name.
  const char* program;
  // The class the launcher looks for among the process's windows; a window of any other class is
  // not treated as the companion's main window.
  const char* windowClass;
  // The exact text of the information box shown when the start fails.
  const char* failure;
  // Pointers to the launcher's own operations, called as (launcher.get()->*c.open)(), so one loop
  // body covers both companions.
  void (TfmLauncher::*open)();
  void (TfmLauncher::*close)();
  const ProcessInformation& (TfmLauncher::*record)() const;
};

const CompanionCase kCases[] = {
    {"text editor", "notepad.exe", "Notepad", "Notepad cannot be launched.", &TfmLauncher::OpenNotepad,
     &TfmLauncher::CloseNotepad, &TfmLauncher::NotepadProcess},
    {"calculator", "Calc.exe", "CalcFrame", "Calculator cannot be launched.", &TfmLauncher::OpenCalculator,
     &TfmLauncher::CloseCalculator, &TfmLauncher::CalculatorProcess},
};

// Handed to sim::ScriptProcess before the open call, so the launcher's start attempt fails and no
// process runs.
sim::ProcessScript FailingStart() {
  sim::ProcessScript script;
  script.startError = 2;  // file not found
  return script;
}

// Writes the handle as a decimal number, the form the call log uses, e.g. "SetForegroundWindow(" +
// Str(window) + ")".
std::string Str(HWND window) { return std::to_string(window); }

// Needs an exact match against whole log entries; callers clear the log first so that only calls
// made after that point count.
bool Logged(const std::string& entry) {
  for (const auto& e : sim::CallLog())
    if (e == entry) return true;
  return false;
}

// The companion's main window, as the started process would show it.
HWND ShowWindowOf(const ProcessInformation& record, const char* windowClass) {
  // The window is tied to the record's process id, so a search by that process id and the
  // companion's class finds it.
  return sim::AddWindow(windowClass, u"companion", record.dwProcessId, 77);
}

// A fresh machine with a launcher whose companion runs and shows its main window.
platform::FormPtr<TfmLauncher> LauncherWithRunningCompanion(const CompanionCase& c, HWND& window) {
  // Reset first so that processes, windows and message boxes from an earlier loop pass are gone
  // and Processes().front() is this companion's.
  sim::Reset();
  auto launcher = platform::CreateForm<TfmLauncher>();
  (launcher.get()->*c.open)();
  // The window can only be added after the open, because the process id exists only once the start
  // succeeded.
  window = ShowWindowOf((launcher.get()->*c.record)(), c.windowClass);
  return launcher;
}

}  // namespace

TEST(Companions, FirstRequestStartsTheProgramFromTheSystemFolder) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    auto launcher = platform::CreateForm<TfmLauncher>();
    (launcher.get()->*c.open)();
    // ASSERT rather than EXPECT, because the checks below read front() and would fail on an empty
    // list.
    ASSERT_EQ(1u, sim::Processes().size());
    const auto& started = sim::Processes().front();
    EXPECT_EQ(std::string("C:\\Windows\\system32\\") + c.program, started.applicationName);
    EXPECT_EQ(c.program, started.commandLine);
    EXPECT_TRUE(started.inheritHandles);
    EXPECT_EQ(platform::NORMAL_PRIORITY_CLASS, started.creationFlags);
    EXPECT_TRUE(started.running);
    EXPECT_TRUE(IsProcessRunning((launcher.get()->*c.record)().hProcess));
    EXPECT_TRUE(sim::MessageBoxes().empty());
  }
}

// Here the companion already runs and shows a window of its class.
TEST(Companions, RequestWhileItRunsRaisesItsWindowInsteadOfStartingAnother) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND window = 0;
    auto launcher = LauncherWithRunningCompanion(c, window);
    sim::ClearCallLog();
    (launcher.get()->*c.open)();
    // The second open starts nothing new: still one process, not terminated, and its window
    // brought to the foreground.
    EXPECT_EQ(1u, sim::Processes().size());
    EXPECT_TRUE(Logged("SetForegroundWindow(" + Str(window) + ")"));
    EXPECT_EQ(window, sim::Foreground());
    EXPECT_FALSE(sim::Processes().front().terminated);
  }
}

TEST(Companions, AfterTheReaderClosedItTheNextRequestStartsANewOne) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->OpenCalculator();
  ShowWindowOf(launcher->CalculatorProcess(), "CalcFrame");
  // The reader closes the calculator: its process ends.
  platform::TerminateProcess(launcher->CalculatorProcess().hProcess, 0);
  launcher->OpenCalculator();
  ASSERT_EQ(2u, sim::Processes().size());
  EXPECT_TRUE(sim::Processes()[1].running);
  EXPECT_TRUE(IsProcessRunning(launcher->CalculatorProcess().hProcess));
  // The record of the ended process was let go.
  EXPECT_EQ(0, sim::Processes()[0].openHandles);
}

TEST(Companions, RunningWithoutItsWindowIsTerminatedAndStartedAgain) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->OpenCalculator();
  // A window of another class (still starting, or a dialog) does not count.
  sim::AddWindow("#32770", u"Starting", launcher->CalculatorProcess().dwProcessId, 77);
  launcher->OpenCalculator();
  ASSERT_EQ(2u, sim::Processes().size());
  EXPECT_TRUE(sim::Processes()[0].terminated);
  EXPECT_EQ(0u, sim::Processes()[0].exitCode);
  EXPECT_EQ(0, sim::Processes()[0].openHandles);
  EXPECT_TRUE(sim::Processes()[1].running);
  EXPECT_TRUE(IsProcessRunning(launcher->CalculatorProcess().hProcess));
}

TEST(Companions, StartThatFailsIsToldAndLeavesNoLiveProcess) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    auto launcher = platform::CreateForm<TfmLauncher>();
    sim::ScriptProcess(FailingStart());
    (launcher.get()->*c.open)();
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ(c.failure, sim::MessageBoxes().front().text);
    EXPECT_EQ("Information", sim::MessageBoxes().front().caption);
    EXPECT_EQ(platform::MB_OK | platform::MB_ICONINFORMATION, sim::MessageBoxes().front().type);
    EXPECT_FALSE(IsProcessRunning((launcher.get()->*c.record)().hProcess));
    // Closing then has nothing to do.
    (launcher.get()->*c.close)();
    EXPECT_TRUE(sim::PostedMessages().empty());
  }
}

TEST(Companions, FailureTextsComeFromTheStringTable) {
  // The calculator's failure text is read from string id 1003, so overriding that entry changes
  // the box's text.
  sim::SetResourceString(1003, "Rechner kann nicht gestartet werden.");
  auto launcher = platform::CreateForm<TfmLauncher>();
  sim::ScriptProcess(FailingStart());
  launcher->OpenCalculator();
  ASSERT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_EQ("Rechner kann nicht gestartet werden.", sim::MessageBoxes().front().text);
}

TEST(Companions, CloseAsksTheWindowToCloseAndDoesNotWait) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    HWND window = 0;
    auto launcher = LauncherWithRunningCompanion(c, window);
    (launcher.get()->*c.close)();
    ASSERT_EQ(1u, sim::PostedMessages().size());
    EXPECT_EQ(window, sim::PostedMessages()[0].window);
    EXPECT_EQ(platform::WM_CLOSE, sim::PostedMessages()[0].message);
    EXPECT_EQ(0u, sim::PostedMessages()[0].wParam);
    EXPECT_EQ(0, sim::PostedMessages()[0].lParam);
    EXPECT_FALSE(sim::Processes()[0].terminated);
    EXPECT_EQ(0, sim::Processes()[0].waits);
  }
}

TEST(Companions, CloseEndsACompanionThatShowsNoWindow) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->OpenNotepad();
  // With no window of the companion's class to post to, close terminates the process and leaves
  // the record's handle invalid.
  launcher->CloseNotepad();
  EXPECT_TRUE(sim::PostedMessages().empty());
  EXPECT_TRUE(sim::Processes()[0].terminated);
  EXPECT_FALSE(launcher->NotepadProcess().hProcess.Valid());
}

TEST(Companions, CloseLeavesAnEndedCompanionAlone) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->OpenNotepad();
  ShowWindowOf(launcher->NotepadProcess(), "Notepad");
  platform::TerminateProcess(launcher->NotepadProcess().hProcess, 0);
  // The window still exists, but its process has ended, so close does nothing.
  launcher->CloseNotepad();
  EXPECT_TRUE(sim::PostedMessages().empty());
}

TEST(FindProcessWindow, MatchesProcessAndClassIgnoringCase) {
  // This window has the right class but another process id; the next has the right process id but
  // another class; neither may match.
  const HWND other = sim::AddWindow("Notepad", u"other", 500, 501);
  const HWND ime = sim::AddWindow("IME", u"", 600, 601);
  const HWND editor = sim::AddWindow("Notepad", u"editor", 600, 601);
  sim::AddWindow("notepad", u"second", 600, 601);
  (void)other;
  (void)ime;
  // "editor" was added before "second", and both match in any letter case, so the search returns
  // the first match in the simulator's window order.
  EXPECT_EQ(editor, FindProcessWindow(600, "notepad"));
  EXPECT_EQ(editor, FindProcessWindow(600, "NOTEPAD"));
  EXPECT_EQ(0u, FindProcessWindow(600, "CalcFrame"));
  EXPECT_EQ(0u, FindProcessWindow(700, "notepad"));
  // A class name longer than the search reads is not equal to its first 2047 characters.
  sim::AddWindow(std::string(3000, 'x'), u"", 800, 801);
  // Both strings are 3000 'x' characters, yet the search returns 0.
  EXPECT_EQ(0u, FindProcessWindow(800, std::string(3000, 'x')));
}

TEST(FindProcessWindow, SkipsDestroyedWindows) {
  const HWND gone = sim::AddWindow("CalcFrame", u"", 600, 601);
  // A destroyed window still has the right process id and class, yet the search must not return
  // it.
  sim::DestroyWindow(gone);
  EXPECT_EQ(0u, FindProcessWindow(600, "CalcFrame"));
}

TEST(IsProcessRunning, ZeroHandleAndUnreadableHandleAreNotRunning) {
  EXPECT_FALSE(IsProcessRunning(platform::KernelHandle{}));
  // A handle value that no running process lies behind must read as not running.
  platform::KernelHandle bogus{0x7777};
  EXPECT_FALSE(IsProcessRunning(bogus));
  (void)bogus.Release();
}

TEST(OpenResource, OpensThePathWithTheShellAndIgnoresFailure) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  // The shell call fails with code 2, and the launcher shows no message box for that failure.
  sim::FailShellExecute(2);
  launcher->OpenResource("C:\\Book\\resources\\_pdfs_\\guide.pdf");
  ASSERT_EQ(1u, sim::ShellExecutions().size());
  const auto call = sim::ShellExecutions().front();
  EXPECT_EQ(launcher->Handle(), call.owner);
  // Only the verb is set: parameters and directory are left empty, and the window is shown
  // normally.
  EXPECT_EQ(std::optional<std::string>("open"), call.verb);
  EXPECT_EQ("C:\\Book\\resources\\_pdfs_\\guide.pdf", call.file);
  EXPECT_FALSE(call.parameters);
  EXPECT_FALSE(call.directory);
  EXPECT_EQ(platform::SW_SHOWNORMAL, call.showCommand);
  EXPECT_TRUE(sim::MessageBoxes().empty());
}
