// Windows, menus, messages, the keyboard state and system settings: the user32 operations the
// launcher calls directly, one wrapper each with the Win32 meaning of arguments and results.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/Types.h"

namespace platform {

// Window and menu handles are opaque numbers; 0 is "none".
using HWND = std::uintptr_t;
using HMENU = std::uintptr_t;
using WPARAM = std::uintptr_t;
// The same type as the Win32 LONG_PTR (long where long holds a pointer), so that overrides written
// next to <windows.h> match.
using LPARAM = std::conditional_t<sizeof(long) == sizeof(void*), long, std::intptr_t>;
using LRESULT = LPARAM;
using BOOL = int;

// Same layout as the Win32 RECT.
struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// --- Messages ---------------------------------------------------------------------------------
#ifndef WM_MOVE
constexpr UINT WM_MOVE = 0x0003;
#endif
#ifndef WM_CLOSE
constexpr UINT WM_CLOSE = 0x0010;
#endif
#ifndef WM_KEYFIRST
constexpr UINT WM_KEYFIRST = 0x0100;
#endif
#ifndef WM_KEYDOWN
constexpr UINT WM_KEYDOWN = 0x0100;
#endif
#ifndef WM_KEYUP
constexpr UINT WM_KEYUP = 0x0101;
#endif
#ifndef WM_CHAR
constexpr UINT WM_CHAR = 0x0102;
#endif
#ifndef WM_SYSKEYDOWN
constexpr UINT WM_SYSKEYDOWN = 0x0104;
#endif
#ifndef WM_SYSKEYUP
constexpr UINT WM_SYSKEYUP = 0x0105;
#endif
// The keyboard hook covers 0x100..0x108 (the range before WM_UNICHAR existed).
constexpr UINT kKeyMessageLast = 0x0108;
#ifndef WM_COMMAND
constexpr UINT WM_COMMAND = 0x0111;
#endif
#ifndef WM_SYSCOMMAND
constexpr UINT WM_SYSCOMMAND = 0x0112;
#endif
#ifndef WM_TIMER
constexpr UINT WM_TIMER = 0x0113;
#endif
#ifndef WM_USER
constexpr UINT WM_USER = 0x0400;
#endif

// System commands (wParam of WM_SYSCOMMAND).
#ifndef SC_SIZE
constexpr WPARAM SC_SIZE = 0xF000;
#endif
#ifndef SC_MOVE
constexpr WPARAM SC_MOVE = 0xF010;
#endif
#ifndef SC_MINIMIZE
constexpr WPARAM SC_MINIMIZE = 0xF020;
#endif
#ifndef SC_MAXIMIZE
constexpr WPARAM SC_MAXIMIZE = 0xF030;
#endif
#ifndef SC_CLOSE
constexpr WPARAM SC_CLOSE = 0xF060;
#endif
#ifndef SC_RESTORE
constexpr WPARAM SC_RESTORE = 0xF120;
#endif

// --- Keys -------------------------------------------------------------------------------------
#ifndef VK_CONTROL
constexpr int VK_CONTROL = 0x11;
#endif
#ifndef VK_ESCAPE
constexpr int VK_ESCAPE = 0x1B;
#endif
#ifndef VK_F12
constexpr int VK_F12 = 0x7B;
#endif

// GetKeyState: the high bit (the result is negative) is set while the key is down.
short GetKeyState(int virtualKey);

// --- Windows ----------------------------------------------------------------------------------
#ifndef SW_HIDE
constexpr int SW_HIDE = 0;
#endif
#ifndef SW_SHOWNORMAL
constexpr int SW_SHOWNORMAL = 1;
#endif
#ifndef SW_SHOW
constexpr int SW_SHOW = 5;
#endif
#ifndef SW_MINIMIZE
constexpr int SW_MINIMIZE = 6;
#endif
#ifndef SW_RESTORE
constexpr int SW_RESTORE = 9;
#endif

BOOL IsIconic(HWND window);
BOOL IsWindowVisible(HWND window);
// Returns whether the window was visible before the call.
BOOL ShowWindow(HWND window, int command);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND window);
BOOL BringWindowToTop(HWND window);
// The thread that created the window (0 for an invalid window); the process id when asked for.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
BOOL AttachThreadInput(DWORD attachThread, DWORD attachToThread, BOOL attach);
DWORD GetCurrentThreadId();

// Calls the callback for every top-level window, in the system's order, until it returns FALSE.
// FALSE when the callback stopped the enumeration.
using WNDENUMPROC = BOOL (*)(HWND window, LPARAM lParam);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM lParam);
// The window's class name, at most maxCount - 1 characters and a null; the number copied
// (0 on failure).
int GetClassNameA(HWND window, char* buffer, int maxCount);

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// --- System menu ------------------------------------------------------------------------------
#ifndef MF_STRING
constexpr UINT MF_STRING = 0x0000;
#endif
#ifndef MF_BYPOSITION
constexpr UINT MF_BYPOSITION = 0x0400;
#endif
#ifndef MF_SEPARATOR
constexpr UINT MF_SEPARATOR = 0x0800;
#endif

HMENU GetSystemMenu(HWND window, BOOL revert);
// -1 on failure.
int GetMenuItemCount(HMENU menu);
// newItem: the item's text (ignored, may be null, for MF_SEPARATOR).
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, std::uintptr_t idNewItem,
                 const char* newItem);

// --- System settings --------------------------------------------------------------------------
#ifndef SPI_GETWORKAREA
constexpr UINT SPI_GETWORKAREA = 48;
#endif
#ifndef SPI_GETFOREGROUNDLOCKTIMEOUT
constexpr UINT SPI_GETFOREGROUNDLOCKTIMEOUT = 0x2000;
#endif
#ifndef SPI_SETFOREGROUNDLOCKTIMEOUT
constexpr UINT SPI_SETFOREGROUNDLOCKTIMEOUT = 0x2001;
#endif
#ifndef SPIF_SENDCHANGE
constexpr UINT SPIF_SENDCHANGE = 2;
#endif

// SPI_GETWORKAREA: pvParam points to a RECT. SPI_GETFOREGROUNDLOCKTIMEOUT: pvParam points to a
// DWORD. SPI_SETFOREGROUNDLOCKTIMEOUT: the new time-out is passed as the pointer value itself.
BOOL SystemParametersInfoA(UINT action, UINT param, void* pvParam, UINT winIni);

#ifndef SM_CXSCREEN
constexpr int SM_CXSCREEN = 0;
#endif
#ifndef SM_CYSCREEN
constexpr int SM_CYSCREEN = 1;
#endif
int GetSystemMetrics(int index);

// --- System version ---------------------------------------------------------------------------
#ifndef VER_PLATFORM_WIN32_WINDOWS
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
#endif
#ifndef VER_PLATFORM_WIN32_NT
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
#endif

// The fields of OSVERSIONINFOA that the launcher looks at.
struct VersionInfo {
  DWORD dwMajorVersion = 0;
  DWORD dwMinorVersion = 0;
  DWORD dwBuildNumber = 0;
  DWORD dwPlatformId = 0;
};
BOOL GetVersionExA(VersionInfo& info);

// --- Resources --------------------------------------------------------------------------------
// LoadStringA from the running program's string table; the empty text when there is none.
std::string LoadStringA(UINT id);

}  // namespace platform
