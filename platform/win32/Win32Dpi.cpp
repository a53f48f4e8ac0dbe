// DPI awareness where Windows offers it. Every function is looked up at run time: the program
// also runs on systems that lack them.
#include <windows.h>

#include <string>

#include "platform/WebView.h"
#include "platform/win32/ModuleFunction.h"

namespace {

using platform::win32::ModuleFunction;

HMODULE User32() { return ::GetModuleHandleW(L"user32.dll"); }

// shcore.dll from the system folder, by its full path.
HMODULE Shcore() {
  wchar_t folder[MAX_PATH] = {};
  const UINT n = ::GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  return ::LoadLibraryW((std::wstring(folder, n) + L"\\shcore.dll").c_str());
}

}  // namespace

namespace platform {

void MakeProcessDpiAware() {
  // Windows 10 1703 and later: per monitor, version 2 (the non-client area scales too).
  using ContextFn = BOOL(WINAPI*)(HANDLE);
  const auto perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
  if (const auto setContext = ModuleFunction<ContextFn>(User32(), "SetProcessDpiAwarenessContext"))
    if (setContext(perMonitorV2)) return;
  // Windows 8.1: per monitor. The library stays loaded; it is part of the system.
  using AwarenessFn = HRESULT(WINAPI*)(int);
  constexpr int kPerMonitorDpiAware = 2;
  if (const auto setAwareness = ModuleFunction<AwarenessFn>(Shcore(), "SetProcessDpiAwareness"))
    if (SUCCEEDED(setAwareness(kPerMonitorDpiAware))) return;
  // Vista: the system's DPI.
  using AwareFn = BOOL(WINAPI*)();
  if (const auto setAware = ModuleFunction<AwareFn>(User32(), "SetProcessDPIAware")) setAware();
}

int WindowDpi(HWND window) {
  const auto handle = reinterpret_cast<::HWND>(window);
  using DpiForWindowFn = UINT(WINAPI*)(::HWND);
  if (const auto forWindow = ModuleFunction<DpiForWindowFn>(User32(), "GetDpiForWindow"))
    if (const UINT dpi = forWindow(handle)) return static_cast<int>(dpi);
  int dpi = 0;
  if (const HDC dc = ::GetDC(handle)) {
    dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
    ::ReleaseDC(handle, dc);
  }
  return dpi > 0 ? dpi : 96;
}

}  // namespace platform
