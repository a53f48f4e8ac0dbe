// char16_t <-> wchar_t at the Win32 boundary (both are UTF-16 units on Windows).
#pragma once
#include <string>

namespace platform::win32 {
inline std::wstring ToW(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }
inline std::u16string FromW(const std::wstring& s) { return std::u16string(s.begin(), s.end()); }
inline std::u16string FromW(const wchar_t* s) { return s ? FromW(std::wstring(s)) : std::u16string(); }
}  // namespace platform::win32
