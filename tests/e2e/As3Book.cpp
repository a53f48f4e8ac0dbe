/*
 * Builds and inspects test copies of the sample movie's AMF3 stored file. PlayersNotesSol writes
 * one by hand with the same U29, string and big-endian helpers, including string, trait and object
 * references. As3Count reads the counter back out of any stored file by checking the header bytes
 * and scanning for the inline "opened" entry. The remaining functions give the texts the movie is
 * expected to show, the path of the per-user copy, and the page expression that asks the movie
 * what it shows.
 */
#include "As3Book.h"

#include <cstdint>
#include <cstring>

#include "EngineBook.h"
#include "readerdata/UserData.h"

namespace e2e {

namespace {

// AMF3's variable-length unsigned 29-bit integer.
std::string U29(std::uint32_t n) {
  std::string out;
  // Seven bits per byte, with the high bit flagging that more follow. For example, 300 becomes 82
  // 2C.
  if (n < 0x80) {
    out += static_cast<char>(n);
  } else if (n < 0x4000) {
    out += static_cast<char>((n >> 7) | 0x80);
    out += static_cast<char>(n & 0x7F);
  } else if (n < 0x200000) {
    out += static_cast<char>((n >> 14) | 0x80);
    out += static_cast<char>(((n >> 7) & 0x7F) | 0x80);
    out += static_cast<char>(n & 0x7F);
  } else {
    // The fourth byte carries a full 8 bits, so the first byte holds bits 22 to 28.
    out += static_cast<char>((n >> 22) | 0x80);
    out += static_cast<char>(((n >> 15) & 0x7F) | 0x80);
    out += static_cast<char>(((n >> 8) & 0x7F) | 0x80);
    out += static_cast<char>(n & 0xFF);
  }
  return out;
}

// A string written inline (the low bit set); a reference is U29(index << 1).
std::string Inline(const std::string& text) { return U29(static_cast<std::uint32_t>(text.size() << 1 | 1)) + text; }

std::string BigEndian(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string Double(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return BigEndian(bits, 8);
}

constexpr char kInteger = 0x04, kDouble = 0x05, kString = 0x06, kDate = 0x08, kArray = 0x09, kObject = 0x0A;

// Reads a U29 at at; false past the end.
bool ReadU29(const std::string& bytes, size_t& at, std::uint32_t& n) {
  // Decodes what U29 writes: 82 2C gives (2 << 7) | 44 = 300.
  n = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= bytes.size()) return false;
    const auto b = static_cast<unsigned char>(bytes[at++]);
    if (i == 3) {
      n = (n << 8) | b;
      return true;
    }
    n = (n << 7) | (b & 0x7F);
    if (!(b & 0x80)) return true;
  }
  return true;
}

}  // namespace

std::string PlayersNotesSol(int count) {
  // String table: 0 opened, 1 notes, 2 pwv.Note, 3 page, 4 text, 5 "Read again", 6 bookmarks,
  // 7 firstOpened. Object table: 0 the notes array, 1 and 2 the notes, 3 bookmarks, 4 the date.
  std::string body;
  // Each entry is its inline name, a typed value and one zero byte; the count is written as an
  // AMF3 integer.
  body += Inline("opened") + kInteger + U29(static_cast<std::uint32_t>(count)) + '\0';
  // A dense array of three, written inline; the empty string ends its named part.
  body += Inline("notes") + kArray + U29(3 << 1 | 1) + Inline("");
  // Sealed, two members, inline traits: (2 << 4) | 0b0011.
  body += std::string(1, kObject) + "\x23" + Inline("pwv.Note") + Inline("page") + Inline("text");
  body += std::string(1, kInteger) + U29(2) + kString + Inline("Read again");
  // The traits of object 1 by reference: (0 << 2) | 0b01; the text by reference to string 5.
  body += std::string(1, kObject) + U29(0 << 2 | 1) + kInteger + U29(6) + kString + U29(5 << 1);
  // Object 1 again.
  body += std::string(1, kObject) + U29(1 << 1);
  body += '\0';
  body += Inline("bookmarks") + kArray + U29(2 << 1 | 1) + Inline("") + kInteger + U29(2) + kInteger + U29(6) + '\0';
  // U29(1) marks the date inline; the milliseconds follow as a big-endian double.
  body += Inline("firstOpened") + kDate + U29(1) + Double(1582977600000.0) + '\0';

  const std::string name = kAs3ObjectName;
  std::string rest = "TCSO";
  rest += std::string("\x00\x04\x00\x00\x00\x00", 6);
  rest += BigEndian(name.size(), 2) + name;
  rest += std::string("\x00\x00\x00\x03", 4);  // AMF3
  rest += body;
  // The length field counts every byte after itself.
  return std::string("\x00\xBF", 2) + BigEndian(rest.size(), 4) + rest;
}

std::string PlayersNotesShown(int count) {
  return "AS3: opened " + std::to_string(count) +
         " times; 3 typed notes: p.2 \"Read again\", p.6 \"Read again\", p.2 \"Read again\"; bookmarks 2,6;"
         " first opened 2020-02-29; page 1";
}

std::string OwnNotesShownStart(int count) {
  return "AS3: opened " + std::to_string(count) +
         " times; 2 typed notes: p.1 \"Welcome to the sample book\", p.3 \"Requests\"; bookmarks 1,4; first opened ";
}

std::optional<double> As3Count(const std::string& sol) {
  const std::string name = kAs3ObjectName;
  // The type, the six fixed bytes and the name must match the bytes starting at offset 6, just
  // after the signature and the length.
  const std::string header = std::string("TCSO\x00\x04\x00\x00\x00\x00", 10) + BigEndian(name.size(), 2) + name;
  // The last byte of the 32-bit version field must be 3.
  if (sol.size() < 6 + header.size() + 4 || sol.compare(0, 2, "\x00\xBF", 2) != 0 ||
      sol.compare(6, header.size(), header) != 0 || sol[6 + header.size() + 3] != 3)
    return std::nullopt;
  // The entry's name written inline: the movie's object holds no earlier "opened" to refer to.
  const std::string entry = Inline("opened");
  // The search starts after the version field, so header bytes can't match.
  const size_t at = sol.find(entry, 6 + header.size() + 4);
  if (at == std::string::npos) return std::nullopt;
  size_t value = at + entry.size();
  if (value >= sol.size()) return std::nullopt;
  if (sol[value] == kInteger) {
    std::uint32_t n = 0;
    ++value;
    if (!ReadU29(sol, value, n)) return std::nullopt;
    // Bit 28 is the sign of the 29-bit integer, so 0x1FFFFFFF reads as -1.
    return static_cast<double>(n & 0x10000000 ? static_cast<std::int32_t>(n | 0xE0000000) : static_cast<std::int32_t>(n));
  }
  // A double marker needs its eight big-endian bytes to follow it.
  if (sol[value] == kDouble && value + 9 <= sol.size()) {
    std::uint64_t bits = 0;
    for (int i = 1; i <= 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(sol[value + i]);
    double count = 0;
    std::memcpy(&count, &bits, sizeof count);
    return count;
  }
  return std::nullopt;
}

std::string As3PerUserFile() {
  return GetCustomizedFolder() + "\\" + kSampleBookId + "\\" + kAs3ObjectName + ".sol";
}

std::string As3ShownTextExpression() {
  return "(function () { var m = document.getElementById('notes3');"
         " return m && typeof m.shownText == 'function' ? m.shownText() : ''; })()";
}

}  // namespace e2e
