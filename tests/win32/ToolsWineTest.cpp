// Companion programs, the player control and the About window's controls under Wine: the
// process, window-search and shell adapters with real programs (Wine's notepad, whose class is
// "Notepad", and the stand-in calculator), the stand-in player control hosted in a form, and the
// About window's layout and keys.
#include <windows.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "UiTestSupport.h"
#include "app/Launcher.h"
#include "environment/AboutDlg.h"
#include "platform/Flash.h"
#include "platform/Process.h"
#include "platform/Shell.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"
#include "config/Paths.h"
#include "platform/Text.h"
#include "tools/Companions.h"
#include "tools/WhiteBoardHost.h"

namespace {

using testsupport::ScopedEnvironment;

using namespace std::chrono_literals;

// Turns a build path with forward slashes into a Windows one; a rooted path is reached through
// drive Z:, e.g. /opt/f/calc.exe becomes Z:\opt\f\calc.exe.
std::string BuildPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path[0] == '\\' ? "Z:" + path : path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Polls the condition, pumping this thread's messages for 50 ms between checks so its windows keep
// running; the unsigned tick difference stays right across a counter wrap, and false means the
// time ran out.
template <class F>
bool WaitFor(F condition, DWORD milliseconds = 10000) {
  const DWORD start = ::GetTickCount();
  while (!condition()) {
    if (::GetTickCount() - start > milliseconds) return false;
    uitest::PumpFor(50ms);
  }
  return true;
}

// The stand-in calculator in the system folder for the test's time.
class SystemCalculator {
public:
  // Throws when the copy fails, so the test ends before any launcher looks for Calc.exe in the
  // system folder.
  SystemCalculator() {
    if (!::CopyFileA(BuildPath(PWV_FIXTURE_CALC).c_str(), Path().c_str(), FALSE))
      throw std::runtime_error("cannot place the stand-in calculator");
  }
  ~SystemCalculator() { ::DeleteFileA(Path().c_str()); }
  SystemCalculator(const SystemCalculator&) = delete;
  SystemCalculator& operator=(const SystemCalculator&) = delete;
  static std::string Path() { return platform::GetSystemDirectoryA() + "\\Calc.exe"; }
};

// The player control's class id registered to the stand-in for the test's time.
class StandinRegistration {
public:
  StandinRegistration() {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
      throw std::runtime_error("cannot register the stand-in player");
    const std::string file = BuildPath(PWV_STANDIN_PLAYER);
    ::RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                     static_cast<DWORD>(file.size() + 1));
    ::RegCloseKey(key);
  }
  // The InprocServer32 subkey goes first, because RegDeleteKeyA cannot remove a key that still has
  // subkeys.
  ~StandinRegistration() {
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, kKey);
    ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}");
  }
  StandinRegistration(const StandinRegistration&) = delete;
  StandinRegistration& operator=(const StandinRegistration&) = delete;

private:
  static constexpr char kKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";
};

// COM for the test's thread, as the program's start-up gives it.
class ComFixture : public testing::Test {
protected:
  // Each test gets CoInitialize, balanced by CoUninitialize in TearDown.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr))); }
  void TearDown() override { ::CoUninitialize(); }
};
using FlashWine = ComFixture;
using CompanionsWine = ComFixture;
using AboutWine = ComFixture;

// A process that can no longer be opened counts as ended; otherwise a zero-timeout wait tells
// whether it has exited.
bool HasEnded(DWORD processId) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
  if (!process) return true;
  const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  ::CloseHandle(process);
  return ended;
}

}  // namespace

TEST(Win32Process, ApplicationNameIsTheProgramStarted) {
  char folder[MAX_PATH + 1] = {};
  ::GetSystemDirectoryA(folder, MAX_PATH + 1);
  EXPECT_EQ(folder, platform::GetSystemDirectoryA());

  platform::ProcessInformation info;
  // The command line names a program that exists, but the application name is what counts.
  ::SetLastError(0);
  // The application name points to a file that does not exist, so the start fails with
  // ERROR_FILE_NOT_FOUND even though the command line names notepad, and no process handle is
  // returned.
  EXPECT_FALSE(platform::CreateProcessA(platform::GetSystemDirectoryA() + "\\no-such-program.exe", "notepad.exe",
                                        true, NORMAL_PRIORITY_CLASS, info));
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_NOT_FOUND), ::GetLastError());
  EXPECT_FALSE(info.hProcess.Valid());

  ASSERT_TRUE(platform::CreateProcessA(platform::GetSystemDirectoryA() + "\\notepad.exe", "notepad.exe", true,
                                       NORMAL_PRIORITY_CLASS, info));
  EXPECT_TRUE(IsProcessRunning(info.hProcess));
  // Its main window has the class "Notepad": found by the search that ignores case.
  platform::HWND window = 0;
  EXPECT_TRUE(WaitFor([&] { return (window = FindProcessWindow(info.dwProcessId, "notepad")) != 0; }));
  char name[16] = {};
  // The return value counts the characters copied without the NUL, and a 4-byte buffer truncates
  // the class name to "Not".
  EXPECT_EQ(7, platform::GetClassNameA(window, name, sizeof name));
  EXPECT_STREQ("Notepad", name);
  EXPECT_EQ(3, platform::GetClassNameA(window, name, 4));
  EXPECT_STREQ("Not", name);
  // The notepad process has no window of the calculator's class, so the search returns 0.
  EXPECT_EQ(0u, FindProcessWindow(info.dwProcessId, "CalcFrame"));
  platform::TerminateProcess(info.hProcess, 0);
  platform::WaitForSingleObject(info.hProcess, 10000);
  EXPECT_FALSE(IsProcessRunning(info.hProcess));
}

TEST(Win32Shell, ShellExecuteOfAMissingFileFails) {
  const std::intptr_t result = platform::ShellExecuteA(0, "open", "C:\\no\\such\\file.pdf", nullptr, nullptr,
                                                       SW_SHOWNORMAL);
  // ShellExecute reports errors as values of 32 or less.
  EXPECT_LE(result, 32);
}

TEST_F(CompanionsWine, LauncherStartsRaisesAndClosesBothCompanions) {
  uitest::DialogWatcher watcher;
  SystemCalculator calculator;
  const std::string log = testsupport::ScratchFolder() + "calc.txt";
  ScopedEnvironment logName("PWV_CALC_LOG", log);
  DWORD notepadId = 0, calculatorId = 0;
  {
    // The launcher lives only in this block; its destruction is what asks both companions to
    // close.
    auto launcher = platform::CreateForm<TfmLauncher>();
    launcher->OpenNotepad();
    notepadId = launcher->NotepadProcess().dwProcessId;
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(notepadId, "notepad") != 0; })) << "no notepad window";
    // A second request while notepad runs must reuse the same process rather than start another.
    launcher->OpenNotepad();
    EXPECT_EQ(notepadId, launcher->NotepadProcess().dwProcessId) << "a second notepad was started";

    launcher->OpenCalculator();
    calculatorId = launcher->CalculatorProcess().dwProcessId;
    ASSERT_TRUE(WaitFor([&] { return FindProcessWindow(calculatorId, "CalcFrame") != 0; })) << "no calculator window";
    launcher->OpenCalculator();
    EXPECT_EQ(calculatorId, launcher->CalculatorProcess().dwProcessId);
  }
  // Both were asked to close when the launcher went.
  EXPECT_TRUE(WaitFor([&] { return HasEnded(calculatorId); }));
  EXPECT_TRUE(WaitFor([&] { return HasEnded(notepadId); }));
  EXPECT_EQ("started\r\nWM_CLOSE\r\n", ReadAll(log));
  // Any dialog that appeared during the test counts as a failure.
  for (const auto& seen : watcher.Seen()) ADD_FAILURE() << seen.text;
  testsupport::RemoveScratch(log.substr(0, log.find_last_of('\\')));
}

TEST_F(FlashWine, StandinPlayerEmbedsAndTakesTheMovie) {
  uitest::DialogWatcher watcher;
  StandinRegistration registration;
  const std::string log = testsupport::ScratchFolder() + "player.txt";
  ScopedEnvironment logName("PWV_PLAYER_LOG", log);
  {
    auto board = platform::CreateForm<TWhiteBoard>(TWhiteBoardSetup{ExtractFilePath(platform::GetModuleFileNameA()), std::nullopt, 96});
    for (const auto& seen : watcher.Seen()) ADD_FAILURE() << seen.text;
    ASSERT_NE(nullptr, board->Flash());
    // The hosted player must have this size: 1344 by 768.
    EXPECT_EQ(1344, board->Flash()->Width());
    EXPECT_EQ(768, board->Flash()->Height());
    EXPECT_EQ(WhiteBoardMoviePath(ExtractFilePath(platform::GetModuleFileNameA())) + "\r\n", ReadAll(log));
    board->Flash()->SetMovie(u"C:\\Movies\\\u00FCber.swf");
    // The movie path reaches the log as UTF-8, so ü (U+00FC) appears as the bytes C3 BC after the
    // first movie line.
    EXPECT_EQ(WhiteBoardMoviePath(ExtractFilePath(platform::GetModuleFileNameA())) +
                  "\r\nC:\\Movies\\\xC3\xBC" "ber.swf\r\n", ReadAll(log));
    const HWND player = ::FindWindowExA(reinterpret_cast<HWND>(board->Flash()->Handle()), nullptr,
                                        "PwvStandinPlayer", nullptr);
    ASSERT_NE(nullptr, player);
    RECT r{};
    ::GetClientRect(player, &r);
    EXPECT_EQ(1344, r.right);
    EXPECT_EQ(768, r.bottom);
  }
  testsupport::RemoveScratch(log.substr(0, log.find_last_of('\\')));
}

TEST_F(FlashWine, UnregisteredPlayerIsReportedAndTheWindowHasNoPlayer) {
  uitest::DialogWatcher watcher;
  auto board = platform::CreateForm<TWhiteBoard>(TWhiteBoardSetup{ExtractFilePath(platform::GetModuleFileNameA()), std::nullopt, 96});
  // The creation handler's error went to the default report; the window has no player.
  EXPECT_EQ(nullptr, board->Flash());
  // Without the registration, creation fails, and exactly one report dialog shows the error.
  EXPECT_EQ(1u, watcher.Seen().size());
}

TEST_F(AboutWine, LayoutAndKeys) {
  uitest::DialogWatcher watcher;
  auto about = platform::CreateForm<TAboutFm>();
  about->Show();
  RECT client{};
  ::GetClientRect(reinterpret_cast<HWND>(about->Handle()), &client);
  EXPECT_EQ(510, client.right);
  EXPECT_EQ(299, client.bottom);
  EXPECT_EQ(264, about->btnOK.Top());
  EXPECT_EQ(190, about->pnlWebLink.Left());
  EXPECT_GT(about->LTitle2.Width(), 0);
  // LTitle2 must be at least as tall as LOS2.
  EXPECT_GT(about->LTitle2.Height(), about->LOS2.Height() - 1);
  EXPECT_TRUE(about->imgLogoStd.Visible());
  // Label positions are relative to their panel.
  EXPECT_EQ(108, about->LWebsite.Left());
  EXPECT_EQ(4, about->LWebsite.Top());
  // The test program carries no version resource.
  EXPECT_EQ(u"Pagewick Vantro Viewer ????", about->LTitle2.Caption());
  EXPECT_EQ(u"(Build:???? )", about->LFileVer2.Caption());

  // Esc, aimed at the window or at its button, clicks the cancel button: the window closes.
  ::SendMessageW(reinterpret_cast<HWND>(about->Handle()), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(about->Visible());
  // Shown again so the second key is tried on a visible window; Return sent to the OK button
  // closes it as well.
  about->Show();
  ::SendMessageW(reinterpret_cast<HWND>(about->btnOK.Handle()), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(about->Visible());
  // Closing by either key must show no dialog.
  EXPECT_TRUE(watcher.Seen().empty());
}
