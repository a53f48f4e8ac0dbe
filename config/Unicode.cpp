/*
 * Converts between UTF-8, UTF-16 and the ANSI code page through the platform's conversion calls.
 * The sized conversions first ask the call for the needed length and then convert into a buffer of
 * that length, giving the empty text when the length is zero or less; the UTF-8 output instead
 * goes into a buffer sized for the worst case.
 */
#include "config/Unicode.h"

#include <vector>

#include "platform/Text.h"

using platform::CP_ACP;
using platform::CP_UTF8;

std::u16string Utf8ToWide(const std::string& utf8) {
  if (utf8.empty()) return {};
  // Length -1: the count includes the terminating null, so the text ends at the first null byte.
  const int n = platform::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  // The count n already includes the null; the extra unit keeps the buffer terminated even if the
  // second call writes nothing.
  std::vector<char16_t> buffer(static_cast<size_t>(n) + 1, u'\0');
  platform::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, buffer.data(), n);
  return std::u16string(buffer.data());
}

std::string WideToUtf8(const std::u16string& wide) {
  const int len = static_cast<int>(wide.size());
  // One UTF-16 unit needs at most three UTF-8 bytes, so len * 3 suffices; the spare zeroed byte
  // terminates the result.
  std::vector<char> buffer(static_cast<size_t>(len) * 3 + 1, '\0');
  if (len > 0) platform::WideCharToMultiByte(CP_UTF8, 0, wide.data(), len, buffer.data(), len * 3);
  return std::string(buffer.data());
}

bool IsAsciiText(const std::u16string& text) {
  if (text.empty()) return false;
  for (char16_t u : text)
    if (u >= 127) return false;
  return true;
}

std::u16string AnsiToWide(const std::string& ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  // An explicit length is passed, so embedded null bytes are converted and no terminator is
  // counted.
  const int n = platform::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  platform::MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, out.data(), n);
  return out;
}

namespace {

std::string NarrowToAnsi(const std::u16string& wide, platform::DWORD flags) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = platform::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  platform::WideCharToMultiByte(CP_ACP, flags, wide.data(), size, out.data(), n);
  return out;
}

}  // namespace

std::string WideToAnsi(const std::u16string& wide) { return NarrowToAnsi(wide, 0); }

std::string WideToAnsiNoBestFit(const std::u16string& wide) {
  return NarrowToAnsi(wide, platform::WC_NO_BEST_FIT_CHARS);
}
