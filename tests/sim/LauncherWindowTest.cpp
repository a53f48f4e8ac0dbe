// The launcher window against the simulated machine: its creation, showing, system menu,
// bringing it to the front, ForceForeground, and the save at destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherSimBook.h"
#include "app/Main.h"
#include "tools/Foreground.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimUi.h"

using namespace launchersim;
using platform::HWND;

namespace {

// Writes a window handle as decimal text, the form the simulated call log uses inside entries such
// as ShowWindow(handle, 9).
std::string Str(HWND window) { return std::to_string(window); }

}  // namespace

// The window is placed on the work area rather than on the whole screen: left and top come from
// the work area's corner, width is right minus left and height is bottom minus top. With the task
// bar at the top, {0, 30, 1920, 1080} gives top 30 and height 1080 - 30 = 1050.
TEST(LauncherWindow, CoversTheWorkAreaWhereverTheTaskBarStands) {
  struct Case {
    const char* name;
    platform::RECT workArea;
    int left, top, width, height;
  };
  const Case cases[] = {
      {"task bar 40 px wide at the left", {40, 0, 1920, 1080}, 40, 0, 1880, 1080},
      {"task bar at the bottom", {0, 0, 1920, 1040}, 0, 0, 1920, 1040},
      {"task bar at the top", {0, 30, 1920, 1080}, 0, 30, 1920, 1050},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case resets the simulated machine, so the window is made with only this case's screen
    // and work area.
    sim::Reset();
    sim::SetScreenSize(1920, 1080);
    sim::SetWorkArea(c.workArea);
    auto launcher = platform::CreateForm<TfmLauncher>();
    EXPECT_EQ(c.left, launcher->Left());
    EXPECT_EQ(c.top, launcher->Top());
    EXPECT_EQ(c.width, launcher->Width());
    EXPECT_EQ(c.height, launcher->Height());
  }
}

// When the work-area query fails, the work area set just before is ignored and the window takes
// the whole 1366 by 768 screen from its origin.
TEST(LauncherWindow, FailingWorkAreaQueryFallsBackToTheScreen) {
  sim::SetScreenSize(1366, 768);
  sim::SetWorkArea({40, 0, 1366, 768});
  sim::FailWorkArea(true);
  auto launcher = platform::CreateForm<TfmLauncher>();
  EXPECT_EQ(0, launcher->Left());
  EXPECT_EQ(0, launcher->Top());
  EXPECT_EQ(1366, launcher->Width());
  EXPECT_EQ(768, launcher->Height());
}

TEST(LauncherWindow, CreationMakesTheBrowserReadsSwitchesAndHidesTheMockEdit) {
  // The capitalised /INTERNALUSE=1 still counts, so switch names are matched without regard to
  // letter case; /pn=12 supplies the page number as text.
  sim::SetCommandLine("C:\\Book\\pagewickvantro.exe /pn=12 /INTERNALUSE=1");
  auto launcher = platform::CreateForm<TfmLauncher>();
  // Creation leaves the window hidden with its default caption; the page title only replaces it
  // when the window is shown.
  EXPECT_FALSE(launcher->Visible());
  EXPECT_EQ(u"Pagewick Vantro", launcher->Caption());
  ASSERT_NE(nullptr, launcher->Browser());
  EXPECT_EQ(platform::TAlign::alClient, launcher->Browser()->Align());
  // One live browser after creation and none after the window is released shows that the window
  // owns its browser and frees it when destroyed.
  EXPECT_EQ(1, sim::LiveBrowsers());
  EXPECT_EQ("12", launcher->Pn());
  EXPECT_TRUE(launcher->InternalUse());

  // The mock edit stays visible but sits at top -39 with height 24, so it lies wholly above the
  // window's client area and out of sight.
  auto& edit = launcher->MockEdit();
  EXPECT_EQ(30, edit.Left());
  EXPECT_EQ(-39, edit.Top());
  EXPECT_EQ(148, edit.Width());
  EXPECT_EQ(24, edit.Height());
  EXPECT_EQ(u"edtMock", edit.Text());
  EXPECT_TRUE(edit.Visible());
  // First of the window's controls (first in the tab order).
  const auto controls = sim::Controls(launcher->Handle());
  // The edit is made first among the window's controls, so it heads the tab order.
  ASSERT_FALSE(controls.empty());
  EXPECT_EQ(edit.Handle(), controls.front().handle);

  // The polling timer ticks every 500 ms but stays off until the window is shown.
  EXPECT_EQ(500u, launcher->CheckAppIdTimer().Interval());
  EXPECT_FALSE(launcher->CheckAppIdTimer().Enabled());

  launcher.reset();
  EXPECT_EQ(0, sim::LiveBrowsers());
}

TEST(LauncherWindow, WithoutSwitchesPageNumberIsEmptyAndNotInternalUse) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  EXPECT_EQ("", launcher->Pn());
  EXPECT_FALSE(launcher->InternalUse());
}

// A browser that cannot be created makes the program report the error once with an error icon,
// skip the modal run and never navigate, while the exit code is still 0.
TEST(LauncherWindow, BrowserThatCannotBeCreatedIsReportedAndTheBookIsNotNavigated) {
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::FailBrowserCreation(static_cast<platform::HRESULT>(0x80040154));
  EXPECT_EQ(0, RunProgram());
  // The creation handler's error goes to the default report; the opening then ends quietly.
  ASSERT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_EQ(platform::MB_OK | platform::MB_ICONERROR, sim::MessageBoxes().front().type);
  EXPECT_EQ(0, sim::ModalRuns());
  EXPECT_TRUE(sim::Navigations().empty());
}

// Of the nine entries, maximize stays at index 4 and close stays last; About Us, with command id
// 1526, sits between two separators at index 6.
TEST(LauncherWindow, SystemMenuEndsWithAboutUsASeparatorAndClose) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  const auto menu = sim::Window(launcher->Handle()).systemMenu;
  ASSERT_EQ(9u, menu.size());
  EXPECT_EQ(platform::SC_MAXIMIZE, menu[4].id);
  EXPECT_EQ(platform::MF_SEPARATOR, menu[5].flags);
  EXPECT_EQ(1526u, menu[6].id);
  EXPECT_EQ("About Us", menu[6].text);
  EXPECT_EQ(platform::MF_STRING, menu[6].flags);
  EXPECT_EQ(platform::MF_SEPARATOR, menu[7].flags);
  EXPECT_EQ(platform::SC_CLOSE, menu[8].id);
}

// The About Us label is read from string resource 1001, and its bytes reach the menu unchanged.
TEST(LauncherWindow, AboutUsTextComesFromTheStringTable) {
  sim::SetResourceString(1001, "\xDC" "ber uns");
  auto launcher = platform::CreateForm<TfmLauncher>();
  const auto menu = sim::Window(launcher->Handle()).systemMenu;
  ASSERT_EQ(9u, menu.size());
  EXPECT_EQ("\xDC" "ber uns", menu[6].text);
}

// Reading the page alone does not change the caption; Show applies the page's UTF-8 title as
// UTF-16 text and switches the polling timer on.
TEST(LauncherWindow, ShowingSetsCaptionAndTaskBarTitleAndStartsPolling) {
  InstallPlayer();
  MakeStorage();
  WriteBook("<title>\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB0 caf\xC3\xA9</title>");  // Cyrillic, then an e acute
  auto launcher = platform::CreateForm<TfmLauncher>();
  ASSERT_TRUE(launcher->ReadLaunchingPage(kPage));
  EXPECT_EQ(u"Pagewick Vantro", launcher->Caption());
  launcher->Show();
  EXPECT_EQ(u"\u041A\u043D\u0438\u0433\u0430 caf\u00E9", launcher->Caption());
  // The task-bar title is the caption in the ANSI code page: the five Cyrillic letters have no
  // byte there and become question marks, while the e acute keeps its single byte.
  EXPECT_EQ("????? caf\xE9", platform::ApplicationTitle());
  EXPECT_TRUE(launcher->CheckAppIdTimer().Enabled());
  // No document yet: the ticks do nothing and report nothing.
  EXPECT_EQ(1, sim::FireTimers(launcher->Handle()));
  EXPECT_TRUE(sim::MessageBoxes().empty());
}

// The bring-to-front message returns 0 whatever its parameters, restores the minimised window and
// leaves the application window in the foreground even though another program held it.
TEST(LauncherWindow, BringToFrontMessageRestoresAndRaisesTheApplicationWindow) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->Show();
  platform::ShowWindow(launcher->Handle(), platform::SW_MINIMIZE);
  const HWND application = platform::ApplicationHandle();
  const HWND other = sim::AddWindow("Notepad", u"notes", 77, 78);
  sim::SetForeground(other);
  // Clearing the log here keeps only the calls that the message handler makes.
  sim::ClearCallLog();

  EXPECT_EQ(0, platform::SendMessageA(launcher->Handle(), 0x046C, 123, 456));

  EXPECT_FALSE(platform::IsIconic(launcher->Handle()));
  EXPECT_TRUE(platform::IsWindowVisible(launcher->Handle()));
  EXPECT_EQ(application, platform::GetForegroundWindow());
  const auto log = sim::CallLog();
  // Only the first three calls are checked: the application is restored and raised before the
  // launcher itself gets ShowWindow with 9; calls after these are left unchecked.
  const std::vector<std::string> start(log.begin(), log.begin() + std::min<size_t>(3, log.size()));
  EXPECT_EQ((std::vector<std::string>{"ApplicationRestore", "ApplicationBringToFront",
                                      "ShowWindow(" + Str(launcher->Handle()) + ", 9)"}),
            start);
}

// System commands fall through to default handling: minimize iconifies the application window
// rather than only the form, and close hides the launcher.
TEST(LauncherWindow, OtherMessagesGetTheStandardHandling) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->Show();
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
  EXPECT_TRUE(platform::IsIconic(platform::ApplicationHandle()));
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0);
  EXPECT_FALSE(launcher->Visible());
}

// Minimising through the system command iconifies the application window, so the bring-to-front
// message must undo that too, not just restore the form.
TEST(LauncherWindow, BringToFrontMessageRestoresTheMinimisedProgram) {
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher->Show();
  platform::SendMessageA(launcher->Handle(), platform::WM_SYSCOMMAND, platform::SC_MINIMIZE, 0);
  ASSERT_TRUE(platform::IsIconic(platform::ApplicationHandle()));
  sim::SetForeground(sim::AddWindow("Notepad", u"notes", 77, 78));
  platform::SendMessageA(launcher->Handle(), 0x046C, 0, 0);
  EXPECT_FALSE(platform::IsIconic(platform::ApplicationHandle()));
  EXPECT_FALSE(platform::IsIconic(launcher->Handle()));
  EXPECT_EQ(platform::ApplicationHandle(), platform::GetForegroundWindow());
}

// --- ForceForeground -----------------------------------------------------------------------------

class ForceForegroundTest : public testing::Test {
protected:
  // Each test starts with Other in the foreground on NT 5.1, the version the restricted-path tests
  // rely on. The last AddWindow argument is the thread number that later appears in
  // AttachThreadInput entries: 11 for Target, 21 for Other.
  void SetUp() override {
    target = sim::AddWindow("Target", u"target", 10, 11);
    other = sim::AddWindow("Other", u"other", 20, 21);
    sim::SetForeground(other);
    sim::SetVersion(platform::VER_PLATFORM_WIN32_NT, 5, 1);
    sim::ClearCallLog();
  }
  HWND target = 0;
  HWND other = 0;
};

// A window already in front is reported at once, with not one call made.
TEST_F(ForceForegroundTest, ForegroundWindowGivesTrueAtOnce) {
  sim::SetForeground(target);
  sim::ClearCallLog();
  EXPECT_TRUE(ForceForeground(target));
  EXPECT_TRUE(sim::CallLog().empty());
}

// A minimised target is restored before any attempt to raise it, so the restore is the first
// logged call.
TEST_F(ForceForegroundTest, MinimisedWindowIsRestoredFirst) {
  sim::SetIconic(target, true);
  EXPECT_TRUE(ForceForeground(target));
  EXPECT_FALSE(platform::IsIconic(target));
  ASSERT_FALSE(sim::CallLog().empty());
  EXPECT_EQ("ShowWindow(" + Str(target) + ", 9)", sim::CallLog().front());
}

// Minimised and already in front: the restore is the only call, and the result is true without any
// raising.
TEST_F(ForceForegroundTest, MinimisedForegroundWindowIsRestoredAndGivesTrue) {
  sim::SetIconic(target, true);
  sim::SetForeground(target);
  sim::ClearCallLog();
  EXPECT_TRUE(ForceForeground(target));
  EXPECT_FALSE(platform::IsIconic(target));
  EXPECT_EQ(std::vector<std::string>{"ShowWindow(" + Str(target) + ", 9)"}, sim::CallLog());
}

// NT 4.0 and the WIN32_WINDOWS platform at 4.0 both take the direct path: raise, then set
// foreground, with no thread attach and no lock time-out change.
TEST_F(ForceForegroundTest, UnrestrictedSystemSwitchesDirectly) {
  struct Case {
    platform::DWORD platformId, major, minor;
  };
  for (const Case c : {Case{platform::VER_PLATFORM_WIN32_NT, 4, 0}, Case{platform::VER_PLATFORM_WIN32_WINDOWS, 4, 0}}) {
    SCOPED_TRACE(c.major);
    sim::SetForeground(other);
    sim::SetVersion(c.platformId, c.major, c.minor);
    sim::ClearCallLog();
    EXPECT_TRUE(ForceForeground(target));
    EXPECT_EQ((std::vector<std::string>{"BringWindowToTop(" + Str(target) + ")", "SetForegroundWindow(" + Str(target) + ")"}),
              sim::CallLog());
  }
}

// On a restricted system the target's thread 11 is attached to the foreground thread 21 around the
// switch and detached after it, leaving no attachment and the lock time-out as it was.
TEST_F(ForceForegroundTest, RestrictedSystemSwitchesWithAttachedInput) {
  sim::SetForegroundRule(sim::ForegroundRule::AttachedOrUnlocked);
  EXPECT_TRUE(ForceForeground(target));
  EXPECT_EQ((std::vector<std::string>{"AttachThreadInput(11, 21, 1)", "BringWindowToTop(" + Str(target) + ")",
                                      "SetForegroundWindow(" + Str(target) + ")", "AttachThreadInput(11, 21, 0)"}),
            sim::CallLog());
  EXPECT_TRUE(sim::Attachments().empty());
  EXPECT_EQ(200000u, sim::ForegroundLockTimeout());
}

// When attaching fails, or the attached switch is refused because only an unlocked foreground may
// change, the lock time-out is read, set to 0 for the switch, then written back as 200000.
TEST_F(ForceForegroundTest, RestrictedSystemFallsBackToTheLockTimeOutAndRestoresIt) {
  struct Case {
    const char* name;
    bool failAttach;
    sim::ForegroundRule rule;
  };
  const Case cases[] = {
      {"attach fails", true, sim::ForegroundRule::Unlocked},
      {"attached switch refused", false, sim::ForegroundRule::Unlocked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::SetForeground(other);
    sim::FailAttachThreadInput(c.failAttach);
    sim::SetForegroundRule(c.rule);
    sim::SetForegroundLockTimeout(200000);
    sim::ClearCallLog();
    EXPECT_TRUE(ForceForeground(target));
    const auto log = sim::CallLog();
    // At least five calls are needed before the last five can be sliced off.
    ASSERT_GE(log.size(), 5u);
    const std::vector<std::string> tail(log.end() - 5, log.end());
    // The read passes the address of the saved value.
    EXPECT_EQ(0u, tail[0].rfind("SystemParametersInfoA(0x2000, 0, ", 0)) << tail[0];
    EXPECT_EQ((std::vector<std::string>{"SystemParametersInfoA(0x2001, 0, 0, 2)", "BringWindowToTop(" + Str(target) + ")",
                                        "SetForegroundWindow(" + Str(target) + ")",
                                        "SystemParametersInfoA(0x2001, 0, 200000, 2)"}),
              std::vector<std::string>(tail.begin() + 1, tail.end()));
    EXPECT_EQ(200000u, sim::ForegroundLockTimeout());
    EXPECT_TRUE(sim::Attachments().empty());
  }
}

// When every switch is refused the result is false, the foreground stays with Other and the lock
// time-out is back at its earlier value.
TEST_F(ForceForegroundTest, RefusedSwitchGivesFalse) {
  sim::SetForegroundRule(sim::ForegroundRule::Never);
  EXPECT_FALSE(ForceForeground(target));
  EXPECT_EQ(other, platform::GetForegroundWindow());
  EXPECT_EQ(200000u, sim::ForegroundLockTimeout());
}

// --- Save at destruction -------------------------------------------------------------------------

TEST(LauncherWindowDestroy, SavesTheBooksFilesIntoItsDataFolderMadeWithParents) {
  // Destroying a window whose page was read copies the book's storage files, those named with its
  // id, into the data folder and into the per-user Customized folder.
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
  auto launcher = platform::CreateForm<TfmLauncher>();
  ASSERT_TRUE(launcher->ReadLaunchingPage(kPage));
  // The resources folder is absent before destruction, so the save must make the data folder
  // together with its parents.
  EXPECT_FALSE(sim::Exists("C:\\Book\\resources"));
  launcher.reset();
  EXPECT_EQ("made while reading", sim::FileContent(In(kDataFolder, "bk42_marks.sol")));
  EXPECT_EQ("made while reading", sim::FileContent(In(kCustomized, "bk42_marks.sol")));
}

// A window whose page was never read has no book folder and no id, and saves nothing at all.
TEST(LauncherWindowDestroy, WindowOfABookNeverReadSavesNothingAndMakesNoFolder) {
  MakeStorage();
  sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
  auto launcher = platform::CreateForm<TfmLauncher>();
  launcher.reset();
  // An empty book folder would put the data folder at the drive's root.
  EXPECT_FALSE(sim::Exists("C:\\resources"));
  EXPECT_FALSE(sim::Exists("C:\\Book\\resources"));
  EXPECT_FALSE(sim::Exists("C:\\users\\reader\\AppData\\Roaming\\QuiroSys"));
}

// An internal-use window reads the same book and storage, yet makes neither target folder at
// destruction.
TEST(LauncherWindowDestroy, InternalUseWindowSavesNothing) {
  sim::SetCommandLine(std::string(kProgram) + " /InternalUse=1");
  InstallPlayer();
  MakeStorage();
  WriteBook();
  sim::AddFile(In(kStorage, "bk42_marks.sol"), "made while reading");
  auto launcher = platform::CreateForm<TfmLauncher>();
  ASSERT_TRUE(launcher->ReadLaunchingPage(kPage));
  launcher.reset();
  EXPECT_FALSE(sim::Exists(kDataFolder));
  EXPECT_FALSE(sim::Exists(kCustomized));
}
