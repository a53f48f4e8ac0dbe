// The registry: the ANSI registry functions of Windows, one wrapper each. Like their Win32
// counterparts they return ERROR_SUCCESS or a system error code (the last error is not set).
#pragma once
#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace platform {

// A registry key handle, with the value of the Win32 HKEY.
using HKEY = std::uintptr_t;
using LSTATUS = std::int32_t;

namespace detail {
// The predefined keys are 32-bit values sign-extended to the width of a pointer.
constexpr HKEY PredefinedKey(std::uint32_t value) {
  return static_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}
}  // namespace detail

#ifndef HKEY_CLASSES_ROOT
constexpr HKEY HKEY_CLASSES_ROOT = detail::PredefinedKey(0x80000000u);
#endif
#ifndef HKEY_CURRENT_USER
constexpr HKEY HKEY_CURRENT_USER = detail::PredefinedKey(0x80000001u);
#endif
#ifndef HKEY_LOCAL_MACHINE
constexpr HKEY HKEY_LOCAL_MACHINE = detail::PredefinedKey(0x80000002u);
#endif

#ifndef KEY_QUERY_VALUE
constexpr DWORD KEY_QUERY_VALUE = 0x0001;
#endif
#ifndef KEY_SET_VALUE
constexpr DWORD KEY_SET_VALUE = 0x0002;
#endif
#ifndef KEY_CREATE_SUB_KEY
constexpr DWORD KEY_CREATE_SUB_KEY = 0x0004;
#endif
#ifndef KEY_ENUMERATE_SUB_KEYS
constexpr DWORD KEY_ENUMERATE_SUB_KEYS = 0x0008;
#endif
#ifndef KEY_WOW64_64KEY
constexpr DWORD KEY_WOW64_64KEY = 0x0100;
#endif
#ifndef KEY_WOW64_32KEY
constexpr DWORD KEY_WOW64_32KEY = 0x0200;
#endif
#ifndef KEY_READ
constexpr DWORD KEY_READ = 0x20019;  // 131097
#endif
#ifndef KEY_ALL_ACCESS
constexpr DWORD KEY_ALL_ACCESS = 0xF003F;
#endif

#ifndef REG_NONE
constexpr DWORD REG_NONE = 0;
#endif
#ifndef REG_SZ
constexpr DWORD REG_SZ = 1;
#endif
#ifndef REG_EXPAND_SZ
constexpr DWORD REG_EXPAND_SZ = 2;
#endif
#ifndef REG_BINARY
constexpr DWORD REG_BINARY = 3;
#endif
#ifndef REG_DWORD
constexpr DWORD REG_DWORD = 4;
#endif
#ifndef REG_MULTI_SZ
constexpr DWORD REG_MULTI_SZ = 7;
#endif

#ifndef ERROR_MORE_DATA
constexpr DWORD ERROR_MORE_DATA = 234;
#endif

// Opens an existing key below key (a predefined key or an open one); never creates one.
LSTATUS RegOpenKeyExA(HKEY key, const std::string& subKey, DWORD options, DWORD samDesired, HKEY& result);
// Reads a value ("" names the unnamed value). With data null, size receives the size needed;
// with a buffer too small, ERROR_MORE_DATA and the size needed. Text values read through the ANSI
// entry point come in the ANSI code page.
LSTATUS RegQueryValueExA(HKEY key, const std::string& valueName, DWORD* type, std::uint8_t* data, DWORD* size);
LSTATUS RegCloseKey(HKEY key);

}  // namespace platform
