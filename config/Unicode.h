// UTF-8 / UTF-16 conversions shared by the page reader and the file import.
#pragma once
#include <string>

// UTF-8 bytes to UTF-16, up to the first null; invalid UTF-8 converts as the system does.
std::u16string Utf8ToWide(const std::string& utf8);
// UTF-16 to UTF-8 bytes, up to the first null byte; a failed conversion gives what was written.
std::string WideToUtf8(const std::u16string& wide);
// At least one unit, and every unit below 127.
bool IsAsciiText(const std::u16string& text);
// ANSI code page <-> UTF-16 (statements, captions, the page address).
std::u16string AnsiToWide(const std::string& ansi);
std::string WideToAnsi(const std::u16string& wide);
