/*
 * Encodes each run of three bytes as four characters of kAlphabet and decodes the reverse way,
 * strictly. SextetOf gives a character's index in that alphabet, or -1 for anything else, so '='
 * or any other character in a data position makes DecodeBase64 give nothing.
 */
#include "readerdata/Base64.h"

#include <cstdint>

namespace readerdata {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  // Room for every group including a padded last one: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes make a 24-bit value, which the shifts 18, 12, 6 and 0 split into four sextets.
    const std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16 |
                            static_cast<std::uint8_t>(bytes[i + 1]) << 8 | static_cast<std::uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out.push_back(kAlphabet[(v >> shift) & 63]);
  }
  const size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Example: the single byte 0x4D gives v = 0x4D0000, sextets 19 and 16, and so "TQ==".
    std::uint32_t v = static_cast<std::uint8_t>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
    out.push_back(kAlphabet[(v >> 18) & 63]);
    out.push_back(kAlphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
  // Empty text passes and decodes to an empty string.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  // Only the last two characters can count as padding; an '=' anywhere else reaches SextetOf and
  // is rejected.
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const size_t data = last ? 4 - padding : 4;
    std::uint32_t v = 0;
    for (size_t k = 0; k < 4; ++k) {
      int s = 0;
      if (k < data) {
        s = SextetOf(text[i + k]);
        if (s < 0) return std::nullopt;
      }
      // Padded positions add zero sextets, so v keeps the same bit layout as a full group.
      v = v << 6 | static_cast<std::uint32_t>(s);
    }
    // The bits below the last whole byte must be zero, as every encoder writes them.
    if ((data == 2 && (v & 0xFFFF) != 0) || (data == 3 && (v & 0xFF) != 0)) return std::nullopt;
    // Example of a rejected group: "TR==" leaves 0x1000 in the low 16 bits.
    out.push_back(static_cast<char>(v >> 16));
    if (data >= 3) out.push_back(static_cast<char>(v >> 8 & 0xFF));
    if (data == 4) out.push_back(static_cast<char>(v & 0xFF));
  }
  return out;
}

}  // namespace readerdata
