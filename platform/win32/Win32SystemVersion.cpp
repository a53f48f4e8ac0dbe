// The version of Windows that really runs: GetVersionEx answers a compatibility version to a
// program whose manifest does not name the newer systems, RtlGetVersion does not.
#include <windows.h>

#include "platform/WebView.h"

namespace platform {

bool IsWindows10OrLater() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const auto get =
      ntdll ? reinterpret_cast<RtlGetVersionFn>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")))
            : nullptr;
  if (!get) return false;
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  return get(&info) == 0 && info.dwMajorVersion >= 10;
}

}  // namespace platform
