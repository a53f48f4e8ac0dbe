// The user32 operations of platform/Windows.h against real windows under Wine: return values
// and last errors together.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "UiTestSupport.h"
#include "platform/Ui.h"
#include "platform/Windows.h"

using namespace std::chrono_literals;

namespace {

constexpr platform::HWND kNoWindow = 0x7FFF0;  // never a window handle
// This is the value of ERROR_INVALID_WINDOW_HANDLE in the Windows SDK.
constexpr ::DWORD kInvalidWindowHandle = 1400;

// A form with a fixed design and no handlers of its own.
class PlainForm : public platform::TForm {
public:
  PlainForm() : TForm(Design()) {}
  static platform::TFormDesign Design() {
    platform::TFormDesign design;
    design.Caption = u"Plain";
    design.Left = 10;
    design.Top = 10;
    design.Width = 300;
    design.Height = 200;
    return design;
  }
};

::HWND W(platform::HWND h) { return reinterpret_cast<::HWND>(h); }

// The buffer starts zeroed, so a failed lookup gives an empty string.
std::string MenuText(::HMENU menu, int position) {
  char text[64] = {};
  ::GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

TEST(UiWindows, SystemMenuEntriesInsertedByPosition) {
  auto form = platform::CreateForm<PlainForm>();
  const platform::HMENU menu = platform::GetSystemMenu(form->Handle(), false);
  ASSERT_NE(menu, 0u);
  const int n = platform::GetMenuItemCount(menu);
  ASSERT_GE(n, 7) << "Restore, Move, Size, Minimize, Maximize, separator, Close at least";
  const ::HMENU real = reinterpret_cast<::HMENU>(menu);
  const UINT last = ::GetMenuItemID(real, n - 1);  // Close on Windows, "About Wine" here
  // With n items, the first insert puts About Us at n - 1 and moves the old last item to n. The
  // separator then goes in at n, leaving the old last item at n + 1.
  EXPECT_TRUE(platform::InsertMenuA(menu, n - 1, MF_BYPOSITION, 1526, "About Us"));
  EXPECT_TRUE(platform::InsertMenuA(menu, n, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
  EXPECT_EQ(platform::GetMenuItemCount(menu), n + 2);
  EXPECT_EQ(MenuText(real, n - 1), "About Us");
  EXPECT_EQ(::GetMenuItemID(real, n - 1), 1526u);
  EXPECT_NE(::GetMenuState(real, n, MF_BYPOSITION) & MF_SEPARATOR, 0u);
  EXPECT_EQ(::GetMenuItemID(real, n + 1), last) << "the last item stays last";
}

TEST(UiWindows, MenuAndWindowCallsOnInvalidHandlesFail) {
  // Wine leaves the last error of these two alone.
  EXPECT_EQ(platform::GetSystemMenu(kNoWindow, false), 0u);
  // The same unused value serves as a menu handle here.
  EXPECT_EQ(platform::GetMenuItemCount(0x7FFF0), -1);
  ::SetLastError(0);
  // The last error is cleared before each call, so each check sees only that call's error.
  EXPECT_FALSE(platform::PostMessageA(kNoWindow, WM_USER, 0, 0));
  EXPECT_EQ(::GetLastError(), kInvalidWindowHandle);
  ::SetLastError(0);
  EXPECT_EQ(platform::SendMessageA(kNoWindow, WM_USER, 0, 0), 0);
  EXPECT_EQ(::GetLastError(), kInvalidWindowHandle);
  ::SetLastError(0);
  EXPECT_EQ(platform::GetWindowThreadProcessId(kNoWindow, nullptr), 0u);
  EXPECT_EQ(::GetLastError(), kInvalidWindowHandle);
  // These two only answer false.
  EXPECT_FALSE(platform::IsIconic(kNoWindow));
  EXPECT_FALSE(platform::IsWindowVisible(kNoWindow));
}

TEST(UiWindows, WorkAreaAndScreenSize) {
  platform::RECT area;
  ::SetLastError(0);
  // The wrapper's RECT must carry the same work area as the direct call.
  ASSERT_TRUE(platform::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  RECT real;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &real, 0);
  EXPECT_EQ(area.left, real.left);
  EXPECT_EQ(area.top, real.top);
  EXPECT_EQ(area.right, real.right);
  EXPECT_EQ(area.bottom, real.bottom);
  EXPECT_GT(area.right - area.left, 0);
  const int width = platform::GetSystemMetrics(SM_CXSCREEN);
  const int height = platform::GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(width, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(height, ::GetSystemMetrics(SM_CYSCREEN));
  EXPECT_LE(area.right - area.left, width);
  EXPECT_LE(area.bottom - area.top, height);
}

TEST(UiWindows, ForegroundLockTimeoutReadAndSet) {
  platform::DWORD saved = 0xDEADBEEF;
  ASSERT_TRUE(platform::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &saved, 0));
  // saved starts at a sentinel, so the check proves that the call wrote it.
  EXPECT_NE(saved, 0xDEADBEEFu);
  // For the set action, the value travels in the pointer argument: nullptr sets it to 0, and the
  // saved value is put back the same way, cast to a pointer.
  EXPECT_TRUE(platform::SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr,
                                              SPIF_SENDCHANGE));
  platform::DWORD now = 1;
  ASSERT_TRUE(platform::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &now, 0));
  EXPECT_EQ(now, 0u);
  EXPECT_TRUE(platform::SystemParametersInfoA(
      SPI_SETFOREGROUNDLOCKTIMEOUT, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(saved)),
      SPIF_SENDCHANGE));
  ASSERT_TRUE(platform::SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &now, 0));
  EXPECT_EQ(now, saved);
}

TEST(UiWindows, ForegroundPrimitives) {
  auto form = platform::CreateForm<PlainForm>();
  form->Show();
  uitest::PumpFor(50ms);
  const platform::HWND h = form->Handle();

  ::DWORD pid = 0;
  platform::DWORD platformPid = 0;
  // GetWindowThreadProcessId returns the id of the creating thread and writes the process id.
  EXPECT_EQ(platform::GetWindowThreadProcessId(h, &platformPid), ::GetCurrentThreadId());
  ::GetWindowThreadProcessId(W(h), &pid);
  EXPECT_EQ(platformPid, pid);
  EXPECT_EQ(pid, ::GetCurrentProcessId());
  EXPECT_EQ(platform::GetCurrentThreadId(), ::GetCurrentThreadId());

  EXPECT_TRUE(platform::BringWindowToTop(h));
  EXPECT_TRUE(platform::SetForegroundWindow(h));
  EXPECT_EQ(platform::GetForegroundWindow(), h);

  // ShowWindow returns whether the window was visible before the call, not whether the call
  // worked.
  EXPECT_TRUE(platform::ShowWindow(h, SW_MINIMIZE)) << "was visible";
  EXPECT_TRUE(platform::IsIconic(h));
  platform::ShowWindow(h, SW_RESTORE);
  EXPECT_FALSE(platform::IsIconic(h));
  EXPECT_TRUE(platform::IsWindowVisible(h));
  EXPECT_TRUE(platform::ShowWindow(h, SW_HIDE));
  EXPECT_FALSE(platform::IsWindowVisible(h));
  EXPECT_FALSE(platform::ShowWindow(h, SW_HIDE)) << "was hidden already";
}

TEST(UiWindows, AttachThreadInputToAnotherThread) {
  // A second thread with a message queue of its own.
  std::atomic<::DWORD> other{0};
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    MSG msg;
    ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    other = ::GetCurrentThreadId();
    while (!stop) ::Sleep(5);
  });
  while (other == 0) ::Sleep(1);
  const platform::DWORD self = ::GetCurrentThreadId();
  EXPECT_TRUE(platform::AttachThreadInput(self, other, true));
  EXPECT_TRUE(platform::AttachThreadInput(self, other, false));
  ::SetLastError(0);
  // Attaching a thread to itself fails and sets a last error.
  EXPECT_FALSE(platform::AttachThreadInput(self, self, true)) << "a thread can't attach to itself";
  EXPECT_NE(::GetLastError(), 0u);
  stop = true;
  worker.join();
}

TEST(UiWindows, PostAndSendReachTheForm) {
  struct Hooked : PlainForm {
    std::vector<UINT> seen;
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
      if (message < WM_USER) return false;
      seen.push_back(message);
      // Messages below WM_USER go to the standard handling. The rest are recorded and answered
      // with wParam + 1, so 41 gives 42.
      result = static_cast<LRESULT>(wParam) + 1;
      return true;
    }
  };
  auto form = platform::CreateForm<Hooked>();
  EXPECT_EQ(platform::SendMessageA(form->Handle(), WM_USER + 112, 41, 0), 42);
  EXPECT_TRUE(platform::PostMessageA(form->Handle(), WM_USER + 108, 0, 0));
  // A sent message is handled at once; the posted one waits until PumpFor runs the loop.
  EXPECT_EQ(form->seen, std::vector<UINT>{WM_USER + 112}) << "a posted message waits for the loop";
  uitest::PumpFor(50ms);
  EXPECT_EQ(form->seen, (std::vector<UINT>{WM_USER + 112, WM_USER + 108}));
}

TEST(UiWindows, KeyStateFollowsTheThreadsKeyboardState) {
  BYTE saved[256];
  ASSERT_TRUE(::GetKeyboardState(saved));
  BYTE state[256] = {};
  // Only the high bit marks a key as down, which GetKeyState reports as a negative value. The
  // saved state is put back at the end.
  state[VK_CONTROL] = 0x80;
  ASSERT_TRUE(::SetKeyboardState(state));
  EXPECT_LT(platform::GetKeyState(VK_CONTROL), 0);
  EXPECT_GE(platform::GetKeyState('C'), 0);
  state[VK_CONTROL] = 0;
  ::SetKeyboardState(state);
  EXPECT_GE(platform::GetKeyState(VK_CONTROL), 0);
  ::SetKeyboardState(saved);
}

TEST(UiWindows, VersionAndStrings) {
  platform::VersionInfo version;
  ASSERT_TRUE(platform::GetVersionExA(version));
  OSVERSIONINFOA real{};
  real.dwOSVersionInfoSize = sizeof real;
  ::GetVersionExA(&real);
  EXPECT_EQ(version.dwPlatformId, real.dwPlatformId);
  EXPECT_EQ(version.dwMajorVersion, real.dwMajorVersion);
  EXPECT_EQ(version.dwMinorVersion, real.dwMinorVersion);
  // The platform ID must be the NT one.
  EXPECT_EQ(version.dwPlatformId, static_cast<platform::DWORD>(VER_PLATFORM_WIN32_NT));

  EXPECT_EQ(platform::LoadStringA(uitest::kTestStringId), uitest::kTestString);
  // An id with no string gives an empty string.
  EXPECT_EQ(platform::LoadStringA(uitest::kTestStringId + 1), "");
}

}  // namespace
