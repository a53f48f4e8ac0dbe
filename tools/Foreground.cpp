#include "tools/Foreground.h"

#include <cstdint>

using namespace platform;

namespace {

// Windows 98/Me and 2000 onward refuse SetForegroundWindow from a background process.
bool SystemRestrictsForeground() {
  VersionInfo version;
  if (!GetVersionExA(version)) return false;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) return version.dwMajorVersion > 4;
  if (version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
    return version.dwMajorVersion > 4 || (version.dwMajorVersion == 4 && version.dwMinorVersion > 0);
  return false;
}

void BringToTopAndFocus(HWND hWnd) {
  BringWindowToTop(hWnd);
  SetForegroundWindow(hWnd);
}

// Switching with the input of hWnd's thread attached to the foreground thread's.
bool SwitchAttached(HWND hWnd) {
  const DWORD foregroundThread = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  const DWORD windowThread = GetWindowThreadProcessId(hWnd, nullptr);
  if (!AttachThreadInput(windowThread, foregroundThread, 1)) return false;
  BringToTopAndFocus(hWnd);
  AttachThreadInput(windowThread, foregroundThread, 0);
  return GetForegroundWindow() == hWnd;
}

// Switching with the foreground lock time-out at 0 for the moment of the switch. The setting is
// system-wide: when its value can't be read it is left alone rather than overwritten.
void SwitchUnlocked(HWND hWnd) {
  DWORD saved = 0;
  if (!SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &saved, 0)) {
    BringToTopAndFocus(hWnd);
    return;
  }
  SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
  BringToTopAndFocus(hWnd);
  SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                        reinterpret_cast<void*>(static_cast<std::uintptr_t>(saved)), SPIF_SENDCHANGE);
}

}  // namespace

bool ForceForeground(HWND hWnd) {
  if (IsIconic(hWnd)) ShowWindow(hWnd, SW_RESTORE);
  if (GetForegroundWindow() == hWnd) return true;
  if (!SystemRestrictsForeground()) {
    BringToTopAndFocus(hWnd);
  } else if (!SwitchAttached(hWnd)) {
    SwitchUnlocked(hWnd);
  }
  return GetForegroundWindow() == hWnd;
}
