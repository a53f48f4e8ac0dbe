// The version of Windows that really runs: GetVersionEx answers a compatibility version to a
// program whose manifest does not name the newer systems, RtlGetVersion does not.
#include <windows.h>

#include "platform/WebView.h"
#include "platform/win32/ModuleFunction.h"

namespace platform {

bool IsWindows10OrLater() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get = win32::ModuleFunction<RtlGetVersionFn>(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
  if (!get) return false;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  return get(&info) == 0 && info.dwMajorVersion >= 10;
}

}  // namespace platform
