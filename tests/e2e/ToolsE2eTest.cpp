// The launcher's window commands under Wine, driven from outside: the calculator (1528), the
// whiteboard (1527) and the About window (1526), with the stand-in calculator and player control.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "StandinCompanions.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

using namespace e2e;

namespace {

using testsupport::ScopedEnvironment;

// How long to wait for a launcher or calculator window to appear.
constexpr DWORD kStartTimeout = 20000;
constexpr DWORD kExitTimeout = 20000;
// Used both as the customized folder's id and as the id written into the book.
constexpr char kBookId[] = "pwve2etools";

// The first visible launcher window whose caption matches exactly, or null.
HWND VisibleWindowWithCaption(const LauncherProcess& launcher, const std::u16string& caption) {
  for (HWND window : launcher.VisibleWindows(""))
    if (WindowCaption(window) == caption) return window;
  return nullptr;
}

// Keeps only non-empty texts, each cut at 511 characters, and returns TRUE so every descendant is
// visited.
BOOL CALLBACK CollectTexts(HWND child, LPARAM param) {
  char text[512] = {};
  ::GetWindowTextA(child, text, sizeof text);
  if (text[0]) reinterpret_cast<std::vector<std::string>*>(param)->push_back(text);
  return TRUE;
}

std::vector<std::string> ChildTexts(HWND window) {
  std::vector<std::string> texts;
  ::EnumChildWindows(window, CollectTexts, reinterpret_cast<LPARAM>(&texts));
  return texts;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A book with the stand-in player, opened by the real launcher.
struct OpenedBook {
  // Members are built top to bottom and destroyed in reverse, so launcher goes before book and the
  // registrations it may still use.
  PlayerRegistration player{StandinPlayer()};
  FlashStorage storage;
  CustomizedFolder customized{kBookId};
  BookFolder book;
  std::unique_ptr<LauncherProcess> launcher;
  HWND window = nullptr;

  OpenedBook() {
    book.WriteBook("<title>Tools</title>", kBookId);
  }
  // True when the launcher window came up.
  bool Start() {
    // The launcher opens the book written by the constructor; window stays null if no main window
    // shows within kStartTimeout.
    launcher = std::make_unique<LauncherProcess>(book.Exe());
    window = launcher->WaitForMainWindow(kStartTimeout);
    return window != nullptr;
  }
  // Posted, so the command runs on the launcher's thread after this returns.
  void Command(WPARAM command) const { ::PostMessageA(window, WM_SYSCOMMAND, command, 0); }
  void CloseAndExpectZero() {
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    // A failed ASSERT here ends only this helper; the calling test goes on.
    ASSERT_TRUE(launcher->WaitForExit(kExitTimeout, exitCode)) << "still running";
    EXPECT_EQ(0u, exitCode);
  }
};

}  // namespace

TEST(ToolsE2e, CalculatorCommandStartsTheCalculatorAndASecondOneRaisesIt) {
  SystemCalculator calculator(true);
  LogFile log;
  ScopedEnvironment logName("PWV_CALC_LOG", log.Path());
  OpenedBook opened;
  ASSERT_TRUE(opened.Start()) << "no launcher window";

  opened.Command(1528);
  ASSERT_TRUE(WaitFor([] { return WindowsOfClass("CalcFrame").size() == 1; })) << "no calculator window";
  opened.Command(1528);
  ::Sleep(1500);
  EXPECT_EQ(1, log.Count("started"));
  EXPECT_EQ(1u, SystemCalculator::Running().size());
  EXPECT_EQ(1u, WindowsOfClass("CalcFrame").size());

  // Closing the launcher asks the calculator to close.
  opened.CloseAndExpectZero();
  EXPECT_TRUE(WaitFor([&] { return log.Count("WM_CLOSE") == 1; }));
  EXPECT_TRUE(WaitFor([] { return SystemCalculator::Running().empty(); }));
}

TEST(ToolsE2e, WithoutCalcInTheSystemFolderTheMessageIsShownEvenWithOneBesideTheBook) {
  SystemCalculator calculator(false);
  LogFile log;
  ScopedEnvironment logName("PWV_CALC_LOG", log.Path());
  OpenedBook opened;
  // A program of that name in the book's folder (the launcher's current folder) is never started.
  ASSERT_TRUE(::CopyFileA(WindowsPath(PWV_FIXTURE_CALC).c_str(), (opened.book.Path() + "Calc.exe").c_str(), FALSE));
  ASSERT_TRUE(opened.Start()) << "no launcher window";

  opened.Command(1528);
  const auto box = opened.launcher->WaitForMessageBox(kStartTimeout);
  ASSERT_TRUE(box.has_value()) << "no message box";
  EXPECT_EQ("Information", box->caption);
  EXPECT_EQ("Calculator cannot be launched.", box->text);
  PressOk(box->window);
  EXPECT_EQ(0, log.Count("started"));
  EXPECT_TRUE(SystemCalculator::Running().empty());
  opened.CloseAndExpectZero();
}

TEST(ToolsE2e, CalculatorWithoutWindowIsStartedAgainAndEndedAtClose) {
  SystemCalculator calculator(true);
  LogFile log;
  ScopedEnvironment logName("PWV_CALC_LOG", log.Path());
  ScopedEnvironment windowless("PWV_CALC_WINDOWLESS", "1");
  OpenedBook opened;
  ASSERT_TRUE(opened.Start()) << "no launcher window";

  opened.Command(1528);
  ASSERT_TRUE(WaitFor([&] { return log.Count("started") == 1; }));
  opened.Command(1528);
  ASSERT_TRUE(WaitFor([&] { return log.Count("started") == 2; }));
  // The first calculator is ended when the second starts, leaving one process.
  EXPECT_TRUE(WaitFor([] { return SystemCalculator::Running().size() == 1; })) << "the first one still runs";

  opened.CloseAndExpectZero();
  EXPECT_TRUE(WaitFor([] { return SystemCalculator::Running().empty(); }));
  // A calculator without a window is terminated at close rather than sent WM_CLOSE.
  EXPECT_EQ(0, log.Count("WM_CLOSE"));
}

TEST(ToolsE2e, WhiteBoardCommandShowsOneCentredWindowPlayingTheMovie) {
  LogFile log;
  ScopedEnvironment logName("PWV_PLAYER_LOG", log.Path());
  OpenedBook opened;
  ASSERT_TRUE(opened.Start()) << "no launcher window";

  opened.Command(1527);
  HWND board = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (board = VisibleWindowWithCaption(*opened.launcher, u"White Board")) != nullptr; }))
      << "no whiteboard";
  RECT client{}, bounds{};
  ::GetClientRect(board, &client);
  ::GetWindowRect(board, &bounds);
  EXPECT_EQ(1344, client.right);
  EXPECT_EQ(768, client.bottom);
  // Centred by integer halving: a 1920-pixel screen and a 1350-pixel window give left = (1920 -
  // 1350) / 2 = 285.
  EXPECT_EQ((::GetSystemMetrics(SM_CXSCREEN) - (bounds.right - bounds.left)) / 2, bounds.left);
  EXPECT_EQ((::GetSystemMetrics(SM_CYSCREEN) - (bounds.bottom - bounds.top)) / 2, bounds.top);
  const LONG style = ::GetWindowLongA(board, GWL_STYLE);
  // A fixed-size window with neither minimize nor maximize box, but with a system menu.
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  ASSERT_TRUE(WaitFor([&] { return !log.Lines().empty(); })) << "the player got no movie";
  // The player logs one line per movie it is given: here the whiteboard movie from the book's
  // system folder.
  EXPECT_EQ(std::vector<std::string>{opened.book.Path() + "PagewickVantroSystem\\WhiteBoard.swf"}, log.Lines());
  // The player's window fills the client area.
  HWND player = ::FindWindowExA(::GetWindow(board, GW_CHILD), nullptr, "PwvStandinPlayer", nullptr);
  ASSERT_NE(nullptr, player);
  RECT playerRect{};
  ::GetClientRect(player, &playerRect);
  EXPECT_EQ(1344, playerRect.right);
  EXPECT_EQ(768, playerRect.bottom);

  // Closing hides it; the next command shows the same window where the reader left it.
  ::SetWindowPos(board, nullptr, 20, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ::PostMessageA(board, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(board); }));
  EXPECT_TRUE(::IsWindow(board));
  opened.Command(1527);
  ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(board) != FALSE; })) << "not shown again";
  EXPECT_EQ(board, VisibleWindowWithCaption(*opened.launcher, u"White Board"));
  ::GetWindowRect(board, &bounds);
  EXPECT_EQ(20, bounds.left);
  EXPECT_EQ(30, bounds.top);
  // Still one movie line, so showing the board again reused the first player.
  EXPECT_EQ(1u, log.Lines().size()) << "a second player was made";
  opened.CloseAndExpectZero();
}

TEST(ToolsE2e, AboutCommandShowsTheAboutWindowAndEscClosesIt) {
  OpenedBook opened;
  ASSERT_TRUE(opened.Start()) << "no launcher window";

  opened.Command(1526);
  HWND about = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    return (about = VisibleWindowWithCaption(*opened.launcher, u"About Pagewick Vantro Viewer")) != nullptr;
  })) << "no About window";
  const auto texts = ChildTexts(about);
  EXPECT_TRUE(Contains(texts, "Pagewick Vantro Viewer 1.0"));
  EXPECT_TRUE(Contains(texts, "(Build:1.0.0.0 )"));
  EXPECT_TRUE(Contains(texts, "for Windows 10/8/7/Vista"));
  EXPECT_TRUE(Contains(texts, "&OK"));
  RECT client{};
  ::GetClientRect(about, &client);
  EXPECT_EQ(510, client.right);
  // The About window's client area must be exactly 510 by 299.
  EXPECT_EQ(299, client.bottom);
  // The launcher takes no input meanwhile.
  EXPECT_FALSE(::IsWindowEnabled(opened.window));

  ::PostMessageA(about, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(WaitFor([&] { return !::IsWindow(about); })) << "still open";
  EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(opened.window) != FALSE; }));
  opened.CloseAndExpectZero();
}
