/*
 * Wraps the system's text, code page and command-line calls, moving text between the platform's
 * string types and the ANSI code page. Error codes go through GetLastError and SetLastError so
 * callers need not include the system headers.
 */
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "platform/Text.h"

namespace platform {

DWORD GetLastError() { return ::GetLastError(); }
void SetLastError(DWORD code) { ::SetLastError(code); }

// The program name, argument 0, is skipped: only the arguments after it are returned.
std::vector<std::string> CommandLineArgs() {
  // CommandLineToArgvW gives the system's splitting; each argument goes back to the ANSI code page.
  std::vector<std::string> out;
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!argv) return out;
  std::unique_ptr<LPWSTR, decltype(&::LocalFree)> hold(argv, &::LocalFree);
  for (int i = 1; i < count; ++i) {
    // With a length of -1 the count includes the terminating NUL; "ab" gives 3.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
    // A failed conversion still gets one byte, so the resize below leaves an empty argument
    // instead of going below zero.
    std::string arg(n > 0 ? n : 1, '\0');
    if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, argv[i], -1, arg.data(), n, nullptr, nullptr);
    // Drops the terminating NUL counted above, so "ab" ends with size 2.
    arg.resize(arg.size() - 1);
    out.push_back(arg);
  }
  return out;
}

std::string GetModuleFileNameA() {
  char buffer[MAX_PATH + 1] = {};
  // A null module means the running program's own file.
  const DWORD n = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return std::string(buffer, n);
}

UINT GetACP() { return ::GetACP(); }

std::string AnsiLowerCase(const std::string& text) {
  std::string out = text;
  // Lowers the copy in place by the system's rules for the ANSI code page; an empty string is
  // passed back untouched.
  if (!out.empty()) ::CharLowerBuffA(out.data(), static_cast<DWORD>(out.size()));
  return out;
}

// char16_t and wchar_t are both 16 bits on Windows, so the cast keeps the data as it is.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                        char16_t* dest, int destSize) {
  return ::MultiByteToWideChar(codePage, flags, source, sourceLength,
                               reinterpret_cast<wchar_t*>(dest), destSize);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* source, int sourceLength,
                        char* dest, int destSize) {
  return ::WideCharToMultiByte(codePage, flags, reinterpret_cast<const wchar_t*>(source), sourceLength,
                               dest, destSize, nullptr, nullptr);
}

// Passes explicit lengths, so embedded NULs take part; the result is CSTR_LESS_THAN, CSTR_EQUAL or
// CSTR_GREATER_THAN, or 0 on failure.
int CompareStringA(DWORD locale, DWORD flags, const std::string& a, const std::string& b) {
  return ::CompareStringA(locale, flags, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
}

}  // namespace platform
