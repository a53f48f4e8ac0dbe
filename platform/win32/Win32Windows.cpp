// Windows, menus, messages, keyboard state and system settings: user32 one to one.
#include <windows.h>

#include <vector>

#include "platform/Windows.h"

namespace {
::HWND W(platform::HWND window) { return reinterpret_cast<::HWND>(window); }
::HMENU M(platform::HMENU menu) { return reinterpret_cast<::HMENU>(menu); }
}  // namespace

namespace platform {

// The result's high bit is set while the key is down; its low bit holds the toggle state, as for
// Caps Lock.
short GetKeyState(int virtualKey) { return ::GetKeyState(virtualKey); }

BOOL IsIconic(HWND window) { return ::IsIconic(W(window)); }
BOOL IsWindowVisible(HWND window) { return ::IsWindowVisible(W(window)); }
BOOL ShowWindow(HWND window, int command) { return ::ShowWindow(W(window), command); }
HWND GetForegroundWindow() { return reinterpret_cast<HWND>(::GetForegroundWindow()); }
BOOL SetForegroundWindow(HWND window) { return ::SetForegroundWindow(W(window)); }
BOOL BringWindowToTop(HWND window) { return ::BringWindowToTop(W(window)); }

// Reads the process id into a local first, so callers may pass a null processId; the return value
// is the thread id.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
  ::DWORD pid = 0;
  const ::DWORD thread = ::GetWindowThreadProcessId(W(window), &pid);
  if (processId) *processId = pid;
  return thread;
}

BOOL AttachThreadInput(DWORD attachThread, DWORD attachToThread, BOOL attach) {
  return ::AttachThreadInput(attachThread, attachToThread, attach);
}

DWORD GetCurrentThreadId() { return ::GetCurrentThreadId(); }

namespace {
// Carries the caller's callback and lParam through the single Win32 LPARAM; it lives on the stack
// of EnumWindows, which returns only after the last callback.
struct EnumContext {
  WNDENUMPROC callback;
  LPARAM lParam;
};
::BOOL CALLBACK EnumThunk(::HWND window, ::LPARAM param) {
  // A FALSE from the caller's callback is passed straight back and ends the enumeration.
  const auto* context = reinterpret_cast<const EnumContext*>(param);
  return context->callback(reinterpret_cast<HWND>(window), context->lParam);
}
}  // namespace

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam) {
  EnumContext context{callback, lParam};
  return ::EnumWindows(&EnumThunk, reinterpret_cast<::LPARAM>(&context));
}

// Returns the number of characters copied, not counting the terminator, or 0 on failure.
int GetClassNameA(HWND window, char* buffer, int maxCount) {
  return ::GetClassNameA(W(window), buffer, maxCount);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(W(window), message, wParam, lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(W(window), message, wParam, lParam);
}

// With revert FALSE, Win32 hands back a copy of the window menu that may be changed; with TRUE it
// restores the default menu and returns null.
HMENU GetSystemMenu(HWND window, BOOL revert) {
  return reinterpret_cast<HMENU>(::GetSystemMenu(W(window), revert));
}

int GetMenuItemCount(HMENU menu) { return ::GetMenuItemCount(M(menu)); }

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, std::uintptr_t idNewItem,
                 const char* newItem) {
  return ::InsertMenuA(M(menu), position, flags, idNewItem, newItem);
}

BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni) {
  // platform::RECT has the layout of the Win32 RECT, platform::DWORD the size of ::DWORD.
  static_assert(sizeof(platform::RECT) == sizeof(::RECT));
  // These checks let a pvParam that points at platform types go through untouched, with no
  // conversion.
  static_assert(sizeof(platform::DWORD) == sizeof(::DWORD));
  return ::SystemParametersInfoA(action, param, pvParam, winIni);
}

int GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

BOOL GetVersionExA(VersionInfo& info) {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // On failure info is left as the caller passed it.
  if (!::GetVersionExA(&version)) return false;
  info.dwMajorVersion = version.dwMajorVersion;
  info.dwMinorVersion = version.dwMinorVersion;
  info.dwBuildNumber = version.dwBuildNumber;
  info.dwPlatformId = version.dwPlatformId;
  return true;
}

std::string LoadStringA(UINT id) {
  // A string-table entry holds at most 4097 characters.
  std::vector<char> buffer(4098);
  // Strings come from the executable's own module; n counts the characters without the terminator.
  const int n = ::LoadStringA(::GetModuleHandleA(nullptr), id, buffer.data(),
                              static_cast<int>(buffer.size()));
  // A missing id gives n of 0 and so an empty string.
  return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string();
}

}  // namespace platform
