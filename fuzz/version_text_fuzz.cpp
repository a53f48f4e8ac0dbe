// File version texts and the player's version test against a literal reading of their rules:
// the FileVersion value of the first translation's string table, up to its null, with "," made
// "."; the short text up to the second dot; the major part compared as decimal integers.
//
// Input: a flag byte (bit 0: the string table is under the translation's key), the translation
// (4 bytes, little-endian), the minimum major version up to a line feed, then the FileVersion text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "environment/FlashPlayer.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Registry.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersion.h"

namespace {

const std::string kPlayerKey = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";
const std::string kControl = "C:\\Windows\\System32\\Macromed\\Flash\\Flash10a.ocx";

std::string ExpectedFull(const std::string& stored) {
  std::string text = stored.substr(0, stored.find('\0'));
  for (char& c : text)
    if (c == ',') c = '.';
  return text;
}

std::string ExpectedShort(const std::string& full) {
  const size_t first = full.find('.');
  if (first == std::string::npos) return full;
  const size_t second = full.find('.', first + 1);
  return second == std::string::npos ? full : full.substr(0, second);
}

// A whole text of decimal digits with one optional sign, within 32 bits (leading zeros allowed).
bool DecimalInteger(const std::string& text, long long& value) {
  size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  if (i == text.size()) return false;
  constexpr long long kBeyond = 1LL << 40;  // anything past 32 bits stays past them
  value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = std::min(value * 10 + (text[i] - '0'), kBeyond);
  }
  if (text[0] == '-') value = -value;
  return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    fuzz::FreshMachineOnce();
    sim::SetRegistryString(platform::HKEY_CLASSES_ROOT, kPlayerKey, "", kControl);
    return true;
  }();
  (void)registered;
  if (size < 5) return 0;
  const bool keyed = data[0] & 1;
  const platform::DWORD translation = static_cast<platform::DWORD>(data[1]) | (data[2] << 8) | (data[3] << 16) |
                                      (static_cast<platform::DWORD>(data[4]) << 24);
  const std::string rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  const size_t newline = rest.find('\n');
  const std::string minMajor = newline == std::string::npos ? std::string() : rest.substr(0, newline);
  const std::string stored = newline == std::string::npos ? rest : rest.substr(newline + 1);

  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(translation & 0xFFFF),
                static_cast<unsigned>(translation >> 16));
  sim::VersionResource resource;
  resource.translations = {translation};
  resource.strings[keyed ? key : "00000000"] = {{"FileVersion", stored}, {"ProductName", "stand-in"}};
  if (!keyed && std::string(key) == "00000000") resource.strings.clear();
  sim::SetVersionResource(kControl, resource);

  const std::string full = keyed ? ExpectedFull(stored) : std::string();
  fuzz::RequireEqual(GetFileVersionString(kControl), full, "file version text");
  fuzz::RequireEqual(GetShortVersionString(kControl), ExpectedShort(full), "short version text");

  long long major = 0;
  long long wanted = 0;
  const size_t dot = full.find('.');
  const bool expected = dot != std::string::npos && DecimalInteger(full.substr(0, dot), major) &&
                        DecimalInteger(minMajor, wanted) && major >= wanted;
  fuzz::Require(IsFlashPlayerInstalled(minMajor) == expected,
                "player test: version \"" + fuzz::Escaped(full) + "\", minimum \"" + fuzz::Escaped(minMajor) + "\"");
  return 0;
}
