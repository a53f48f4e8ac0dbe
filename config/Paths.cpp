/*
 * Splits and rewrites paths under the convention that "\" and ":" end the folder part while "/"
 * does not, and trims control characters and spaces from both 8-bit and UTF-16 text. Every
 * splitting function finds the name start through NameStart, so they all agree on where the folder
 * ends.
 */
#include "config/Paths.h"

#include <type_traits>

namespace {

// Index just past the last "\" or ":"; 0 when there is neither.
size_t NameStart(const std::string& path) {
  // For "C:\dir\a.txt" the last separator is at 6, so the name starts at 7; for "C:a" it starts at
  // 2.
  const size_t pos = path.find_last_of("\\:");
  return pos == std::string::npos ? 0 : pos + 1;
}

template <typename Char>
std::basic_string<Char> TrimText(const std::basic_string<Char>& text) {
  // Unsigned comparison: bytes from 0x80 up are text, not control characters.
  auto isSpace = [](Char c) {
    return static_cast<std::make_unsigned_t<Char>>(c) <= 0x20;
  };
  size_t first = 0;
  size_t last = text.size();
  while (first < last && isSpace(text[first])) ++first;
  while (last > first && isSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string Replaced(std::string text, char from, char to) {
  for (auto& c : text)
    if (c == from) c = to;
  return text;
}

}  // namespace

std::string ExtractFilePath(const std::string& path) { return path.substr(0, NameStart(path)); }

std::string ExtractFileName(const std::string& path) { return path.substr(NameStart(path)); }

std::string ExtractFileExt(const std::string& path) {
  const size_t dot = path.rfind('.');
  // A dot inside the folder part does not count, so "dir.x\file" has no extension.
  if (dot == std::string::npos || dot < NameStart(path)) return {};
  return path.substr(dot);
}

std::string IncludeTrailingBackslash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path;
  return path + '\\';
}

std::string Trim(const std::string& text) { return TrimText(text); }
std::u16string Trim(const std::u16string& text) { return TrimText(text); }

std::string FileNameWithoutExt(const std::string& path) {
  const std::string name = ExtractFileName(path);
  // "a.b.txt" loses only ".txt" and gives "a.b".
  return name.substr(0, name.size() - ExtractFileExt(name).size());
}

std::string ToSlashPath(const std::string& path) { return Trim(Replaced(path, '\\', '/')); }

std::string ToBackslashPath(const std::string& path) { return Trim(Replaced(path, '/', '\\')); }
