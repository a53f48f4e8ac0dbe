// UTF-8 / UTF-16 conversions shared by the page reader and the file import.
#pragma once
#include <string>

// UTF-8 bytes to UTF-16, up to the first null; invalid UTF-8 converts as the system does.
std::u16string Utf8ToWide(const std::string& utf8);
// UTF-16 to UTF-8 bytes, up to the first null byte; a failed conversion gives what was written.
std::string WideToUtf8(const std::u16string& wide);
// At least one unit, and every unit below 127.
bool IsAsciiText(const std::u16string& text);
// ANSI code page <-> UTF-16 (statements, captions, the page address). WideToAnsi lets the
// system put a look-alike for a character the code page lacks (best fit).
std::u16string AnsiToWide(const std::string& ansi);
std::string WideToAnsi(const std::u16string& wide);
// UTF-16 to the ANSI code page without best fit: a character the code page lacks becomes the
// default character, never a look-alike such as "\\" for full-width U+FF3C. For texts that
// become paths or file names.
std::string WideToAnsiNoBestFit(const std::u16string& wide);
