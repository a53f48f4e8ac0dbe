/*
 * Opens, reads and closes registry keys with the ANSI calls, passing the platform's key and DWORD
 * types in and out through the system's own. Results are the system's status codes, ERROR_SUCCESS
 * on success.
 */
#include <windows.h>

#include "platform/Registry.h"

namespace platform {
namespace {
::HKEY ToWin(HKEY key) { return reinterpret_cast<::HKEY>(key); }
}  // namespace

// result is zero whenever the open fails, so the caller never holds a stale key.
LSTATUS RegOpenKeyExA(HKEY key, const std::string& subKey, DWORD options, DWORD samDesired, HKEY& result) {
  ::HKEY opened = nullptr;
  const LONG status = ::RegOpenKeyExA(ToWin(key), subKey.c_str(), options, samDesired, &opened);
  result = status == ERROR_SUCCESS ? reinterpret_cast<HKEY>(opened) : 0;
  return status;
}

// size is in and out: the room in data going in, the bytes stored coming back, or the bytes needed
// when the status is ERROR_MORE_DATA.
LSTATUS RegQueryValueExA(HKEY key, const std::string& valueName, DWORD* type, std::uint8_t* data, DWORD* size) {
  ::DWORD winType = 0;
  ::DWORD winSize = size ? *size : 0;
  // Local DWORDs carry type and size because the platform's DWORD type need not be the system's; a
  // null pointer asks for nothing back.
  const LONG status = ::RegQueryValueExA(ToWin(key), valueName.c_str(), nullptr, type ? &winType : nullptr,
                                         data, size ? &winSize : nullptr);
  if (type) *type = winType;
  if (size) *size = winSize;
  return status;
}

LSTATUS RegCloseKey(HKEY key) { return ::RegCloseKey(ToWin(key)); }

}  // namespace platform
