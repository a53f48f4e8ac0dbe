// The UTF-8 / UTF-16 and ANSI conversions: any input converts without harm, valid text makes the
// round trip unchanged, and the results follow the rules (up to the first null, one unit per
// ANSI byte).
//
// Input: bytes, read both as UTF-8 / ANSI text and as UTF-16 units (little-endian pairs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/Unicode.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF. Decodes into out.
bool DecodeUtf8(const std::string& s, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    unsigned cp = 0;
    if (c < 0x80) {
      len = 1, cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += len;
  }
  return true;
}

// Well-formed UTF-16: every surrogate in a high-low pair.
bool IsWellFormed(const std::u16string& w) {
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] >= 0xDC00 && w[i] <= 0xDFFF) return false;
    if (w[i] >= 0xD800 && w[i] <= 0xDBFF) {
      if (i + 1 >= w.size() || w[i + 1] < 0xDC00 || w[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string beforeNul = bytes.substr(0, bytes.find('\0'));

  // UTF-8 -> UTF-16: anything converts; the text ends at the first null.
  const std::u16string wide = Utf8ToWide(bytes);
  fuzz::Require(wide.find(u'\0') == std::u16string::npos, "no null unit from Utf8ToWide");
  fuzz::RequireEqual(wide, Utf8ToWide(beforeNul), "Utf8ToWide stops at the first null");
  std::u16string decoded;
  if (DecodeUtf8(beforeNul, decoded)) {
    fuzz::RequireEqual(wide, decoded, "valid UTF-8 decodes exactly");
    fuzz::RequireEqual(WideToUtf8(wide), beforeNul, "UTF-8 round trip");
  }

  // UTF-16 -> UTF-8.
  std::u16string units;
  for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  const std::string utf8 = WideToUtf8(units);
  fuzz::Require(utf8.find('\0') == std::string::npos, "no null byte from WideToUtf8");
  const std::u16string unitsBeforeNul = units.substr(0, units.find(u'\0'));
  if (IsWellFormed(unitsBeforeNul)) {
    std::u16string back;
    fuzz::Require(DecodeUtf8(utf8, back), "well-formed UTF-16 gives valid UTF-8: " + fuzz::Escaped(utf8));
    fuzz::RequireEqual(back, unitsBeforeNul, "UTF-16 round trip");
  }

  // ASCII test, literally.
  bool ascii = !units.empty();
  for (char16_t u : units) ascii = ascii && u < 127;
  fuzz::Require(IsAsciiText(units) == ascii, "IsAsciiText");

  // ANSI (a single-byte code page): one unit per byte, and back unchanged.
  const std::u16string fromAnsi = AnsiToWide(bytes);
  fuzz::Require(fromAnsi.size() == bytes.size(), "one unit per ANSI byte");
  fuzz::RequireEqual(WideToAnsi(fromAnsi), bytes, "ANSI round trip");
  (void)WideToAnsi(units);
  return 0;
}
