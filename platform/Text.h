// Process arguments and the system's text conversions.
#pragma once
#include <string>
#include <vector>

#include "platform/Types.h"

namespace platform {

// The running process's command-line arguments without the program path,
// split by the platform's usual rules (blanks separate, double quotes group and are removed).
std::vector<std::string> CommandLineArgs();

// Full path of the running program's own executable (GetModuleFileNameA).
std::string GetModuleFileNameA();

// The system's ANSI code page (1252 in the simulated Windows).
UINT GetACP();

// ANSI lower-casing with the system's rules (CharLowerBuffA).
std::string AnsiLowerCase(const std::string& text);

#ifndef WC_NO_BEST_FIT_CHARS
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;
#endif

// MultiByteToWideChar / WideCharToMultiByte with their Win32 meaning: a source length of -1
// includes the terminating null; a destination size of 0 asks for the size needed. Without
// WC_NO_BEST_FIT_CHARS, a character the ANSI code page lacks may become a look-alike (best fit:
// full-width U+FF3C becomes "\"); with it, it becomes the default character "?".
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength,
                        char16_t* dest, int destSize);
int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* source, int sourceLength,
                        char* dest, int destSize);

#ifndef LOCALE_USER_DEFAULT
constexpr DWORD LOCALE_USER_DEFAULT = 0x0400;
#endif
#ifndef NORM_IGNORECASE
constexpr DWORD NORM_IGNORECASE = 0x00000001;
#endif
#ifndef CSTR_LESS_THAN
constexpr int CSTR_LESS_THAN = 1;
#endif
#ifndef CSTR_EQUAL
constexpr int CSTR_EQUAL = 2;
#endif
#ifndef CSTR_GREATER_THAN
constexpr int CSTR_GREATER_THAN = 3;
#endif

// IsDBCSLeadByte: the byte begins a two-byte character in the system's ANSI code page.
bool IsDBCSLeadByte(unsigned char byte);

// CompareStringA over whole texts: CSTR_LESS_THAN, CSTR_EQUAL, CSTR_GREATER_THAN, or 0 on failure.
int CompareStringA(DWORD locale, DWORD flags, const std::string& a, const std::string& b);

}  // namespace platform
