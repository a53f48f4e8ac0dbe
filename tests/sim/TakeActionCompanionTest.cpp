// Requests of the page that start or raise the companion programs, show the whiteboard, or hand
// a resource to the shell.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ActionRequestsFixture.h"
#include "platform/sim/SimProcess.h"
#include "platform/sim/SimShell.h"

using namespace bridgesim;

namespace {

// Each test leaves a request with Leave and lets Tick handle it; the second argument chooses the
// kind of request and the third carries its command or location.
class TakeActionCompanion : public RequestTest {};

// Under kind 1, the commands 2 and 3 start Calc.exe and notepad.exe. The only statement recorded
// is kClear, and the timer stays enabled afterwards.
TEST_F(TakeActionCompanion, CalculatorAndNotepadAreStarted) {
  const std::pair<std::u16string, std::string> cases[] = {{u"2", "Calc.exe"}, {u"3", "notepad.exe"}};
  for (const auto& [command, program] : cases) {
    SCOPED_TRACE(program);
    // Restart gives every case fresh state, so the process list holds only the program started by
    // this case.
    Restart();
    Leave(1, u"1", command);
    Tick();
    EXPECT_EQ(std::vector<std::u16string>{kClear}, Statements());
    const auto& processes = sim::Processes();
    ASSERT_EQ(1u, processes.size());
    EXPECT_EQ(program, processes[0].commandLine);
    EXPECT_TRUE(TimerEnabled());
  }
}

// Command 4 under kind 1 must leave a White Board form that is visible and not destroyed.
TEST_F(TakeActionCompanion, WhiteboardIsShown) {
  Leave(1, u"1", u"4");
  Tick();
  bool shown = false;
  for (const auto& form : sim::Forms())
    if (form.caption == u"White Board" && form.visible && !form.destroyed) shown = true;
  EXPECT_TRUE(shown);
}

// Under kind 2, a file URL, a path with forward slashes and a path padded with spaces all reach
// the shell as the same backslash path. The verb is open, the owner is the launcher, there are no
// parameters or directory, the show command is 1, and no message box appears.
TEST_F(TakeActionCompanion, ExistingResourceFileIsOpenedWithTheShell) {
  sim::AddFile("C:\\Books\\B1\\files\\intro.pdf", "%PDF");
  const std::u16string locations[] = {u"file:///C:/Books/B1/files/intro.pdf", u"C:/Books/B1/files/intro.pdf",
                                      u" C:\\Books\\B1\\files\\intro.pdf "};
  for (const auto& location : locations) {
    SCOPED_TRACE(std::string(location.begin(), location.end()));
    Restart();
    sim::AddFile("C:\\Books\\B1\\files\\intro.pdf", "%PDF");
    Leave(1, u"2", location);
    Tick();
    const auto executions = sim::ShellExecutions();
    ASSERT_EQ(1u, executions.size());
    EXPECT_EQ(launcher->Handle(), executions[0].owner);
    EXPECT_EQ(std::optional<std::string>("open"), executions[0].verb);
    EXPECT_EQ("C:\\Books\\B1\\files\\intro.pdf", executions[0].file);
    EXPECT_FALSE(executions[0].parameters.has_value());
    EXPECT_FALSE(executions[0].directory.has_value());
    EXPECT_EQ(1, executions[0].showCommand);
    EXPECT_TRUE(sim::MessageBoxes().empty());
  }
}

// Under kind 2, a location whose file does not exist starts nothing in the shell.
TEST_F(TakeActionCompanion, MissingResourceFileIsNotOpened) {
  Leave(1, u"2", u"file:///C:/Books/B1/files/missing.pdf");
  Tick();
  EXPECT_TRUE(sim::ShellExecutions().empty());
}

TEST_F(TakeActionCompanion, KindThreeGoesToTheShellUnchecked) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"http://example.com/a/b", "http:\\\\example.com\\a\\b"},
      {u"C:/Books/B1/no such folder/", "C:\\Books\\B1\\no such folder\\"},
      {u" notes.txt ", "notes.txt"},
  };
  for (const auto& [text, file] : cases) {
    SCOPED_TRACE(file);
    Restart();
    Leave(1, u"3", text);
    Tick();
    const auto executions = sim::ShellExecutions();
    ASSERT_EQ(1u, executions.size());
    EXPECT_EQ(file, executions[0].file);
    EXPECT_EQ(std::optional<std::string>("open"), executions[0].verb);
    EXPECT_TRUE(sim::MessageBoxes().empty());
  }
}

}  // namespace
