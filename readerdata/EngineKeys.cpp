/*
 * Converts between the engine's UTF-8 item keys "<host>//<name>" and the ANSI stored file names
 * "<name>.sol". Every code-page conversion goes through UTF-16 and counts only when it round-trips
 * exactly. A name must also be a plain Windows file name. EngineKeyToFileName checks UTF-8,
 * converts to ANSI, checks the name and appends ".sol". EngineObjectName reverses this after
 * stripping the extension in any letter case, and FileNameToEngineKey builds its key on that.
 */
#include "readerdata/EngineKeys.h"

#include <cstdint>

#include "platform/Text.h"

namespace readerdata {

namespace {

constexpr char kExtension[] = ".sol";
constexpr size_t kExtensionLength = sizeof(kExtension) - 1;

// Lead bytes 0xC2–0xDF, 0xE0–0xEF and 0xF0–0xF4 take 1, 2 and 3 continuation bytes. Any other byte
// of 0x80 or above is refused as a lead, so two-byte overlongs never reach the check below.
// Example: "\xC3\xA9" gives cp 0xE9 with n = 1 and is accepted.
bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    size_t n = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + n, so i + n reaching the size means the sequence is
    // truncated.
    if (i + n >= text.size()) return false;
    for (size_t k = 1; k <= n; ++k) {
      const auto d = static_cast<std::uint8_t>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = cp << 6 | (d & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

std::u16string ToWide(unsigned codePage, const std::string& text) {
  if (text.empty()) return {};
  // The first call measures and the second fills. A zero or failing length yields an empty result,
  // which the Exact functions then see as a mismatch.
  const int n = platform::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::u16string out(static_cast<size_t>(n), u'\0');
  platform::MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string FromWide(unsigned codePage, const std::u16string& text) {
  if (text.empty()) return {};
  const int n = platform::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  platform::WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

// A name that Windows keeps as written, directly in a folder.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.back() == '.' || name.back() == ' ') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    // A DBCS lead byte is skipped together with its trail byte, so a trail byte equal to '\\' or
    // another forbidden character is not taken for that character.
    if (platform::IsDBCSLeadByte(static_cast<unsigned char>(name[i]))) {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return false;
    for (const char bad : {'\\', '/', ':', '*', '?', '"', '<', '>', '|'})
      if (c == static_cast<unsigned char>(bad)) return false;
  }
  return true;
}

bool EndsWithExtension(const std::string& fileName) {
  // A name of just ".sol" is refused: something must come before the extension.
  if (fileName.size() <= kExtensionLength) return false;
  for (size_t k = 0; k < kExtensionLength; ++k) {
    char c = fileName[fileName.size() - kExtensionLength + k];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[k]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> AnsiToUtf8Exact(const std::string& ansi) {
  const std::u16string wide = ToWide(platform::CP_ACP, ansi);
  // If the ANSI text doesn't come back byte for byte, some characters were replaced or dropped.
  if (FromWide(platform::CP_ACP, wide) != ansi) return std::nullopt;
  return FromWide(platform::CP_UTF8, wide);
}

std::optional<std::string> Utf8ToAnsiExact(const std::string& utf8) {
  if (!IsValidUtf8(utf8)) return std::nullopt;
  const std::u16string wide = ToWide(platform::CP_UTF8, utf8);
  const std::string ansi = FromWide(platform::CP_ACP, wide);
  // Best fit would turn a full-width solidus into a real one: only an exact round trip counts.
  if (ToWide(platform::CP_ACP, ansi) != wide) return std::nullopt;
  return ansi;
}

std::optional<std::string> EngineKeyToFileName(const std::string& key) {
  const size_t split = key.find('/');
  // The first slash must be doubled. "localhost//save" gives "save.sol", while "localhost/x/save"
  // fails here.
  if (split == std::string::npos || split + 1 >= key.size() || key[split + 1] != '/') return std::nullopt;
  const std::string name = key.substr(split + 2);
  // A further slash means a deeper local path, which the launcher doesn't keep.
  if (name.find('/') != std::string::npos) return std::nullopt;
  const auto ansi = Utf8ToAnsiExact(name);
  if (!ansi || !IsPlainFileName(*ansi)) return std::nullopt;
  return *ansi + kExtension;
}

std::optional<std::string> EngineObjectName(const std::string& fileName) {
  if (!EndsWithExtension(fileName)) return std::nullopt;
  const std::string name = fileName.substr(0, fileName.size() - kExtensionLength);
  if (!IsPlainFileName(name)) return std::nullopt;
  return AnsiToUtf8Exact(name);
}

std::optional<std::string> FileNameToEngineKey(const std::string& fileName, const std::string& host) {
  const auto name = EngineObjectName(fileName);
  if (!name) return std::nullopt;
  return host + "//" + *name;
}

}  // namespace readerdata
