// AMF3 stored files: what the player and the emulator write is read and written back byte for
// byte; a damaged or hostile file is refused whole.
#include <gtest/gtest.h>

#include <string>

#include "readerdata/Base64.h"
#include "solformat/Amf3.h"
#include "unit/Amf3Files.h"

namespace {

using namespace solformat;

// Unwraps the decoded bytes with value(), so a fixture that fails to decode stops the test with an
// exception instead of being read as empty.
std::string Decoded(const char* base64) { return readerdata::DecodeBase64(base64).value(); }

// Turns pairs of hex digits into bytes and skips spaces. On a space, i steps back one so the
// loop's += 2 lands just past it: in "03 61", 03 is read at 0, the space at 2 moves i to 3, and 61
// is read there. A lone final digit is dropped by the i + 1 bound.
std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    if (hex[i] == ' ') {
      --i;
      continue;
    }
    out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// A stored file named "n" around the given entry bytes, its length field right.
std::string Whole(const std::string& entries, std::uint32_t version = 3) {
  // After the magic come six bytes copied from the real files' headers, then the name's two-byte
  // length 00 01 and the name "n".
  std::string body = "TCSO" + Hex("00 04 00 00 00 00 00 01") + "n";
  // The AMF version goes in as four big-endian bytes: 3 for AMF3, 0 for AMF0.
  for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>(version >> shift & 0xFF));
  body += entries;
  std::string out = Hex("00 BF");
  // The length field counts the body, every byte after the field itself, big-endian. With no
  // entries the body is 4 + 8 + 1 + 4 = 17 bytes, and the whole file is 23.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(body.size() >> shift & 0xFF));
  return out + body;
}

// Shared by the round-trip test and the changed-byte test below.
const char* const kRealFiles[] = {
    amf3files::kPlayerNotes,   amf3files::kEmulatorNotes,          amf3files::kEmulatorCountedNotes,
    amf3files::kPlayerKinds,   amf3files::kEmulatorKinds,          amf3files::kPlayerCrossReferences,
    amf3files::kEmulatorCrossReferences,
};

// Each real file must come back unchanged after a read and a write. So the reader has to keep
// every stored form (references, layouts, entry order), not only the values.
TEST(Amf3SolTest, PlayerAndEmulatorFilesWriteBackByteForByte) {
  for (const char* file : kRealFiles) {
    const std::string bytes = Decoded(file);
    const auto read = ReadAmf3Sol(bytes);
    ASSERT_TRUE(read.has_value()) << file;
    EXPECT_EQ(WriteAmf3Sol(*read), bytes) << file;
    EXPECT_EQ(SolAmfVersion(bytes), 3u);
  }
}

TEST(Amf3SolTest, ReadsTheTablesAcrossTheFileAsThePlayerWritesThem) {
  const auto file = ReadAmf3Sol(Decoded(amf3files::kPlayerNotes));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->name, "notes");
  // The fourteen entries in order: notes, count, when, bytes, doc, first, tags, xdoc, big, neg,
  // pi, plain, doc2, when2.
  ASSERT_EQ(file->entries.size(), 14u);
  const Amf3Value& notes = file->entries[0].value;
  ASSERT_EQ(notes.type, Amf3Type::Array);
  ASSERT_EQ(notes.items.size(), 3u);
  const Amf3Value& a = notes.items[0];
  EXPECT_EQ(a.traits.className.text, "pwv.Note");
  ASSERT_EQ(a.traits.sealedNames.size(), 2u);
  EXPECT_EQ(a.traits.sealedNames[1].text, "page");
  EXPECT_EQ(a.sealed[0].string.text, "margin");
  EXPECT_EQ(a.sealed[1].integer, 12);
  // Note B names A's layout; the third item is A again (object 1, after the array).
  EXPECT_EQ(notes.items[1].traitsReference, 0u);
  EXPECT_EQ(notes.items[1].traits.className.text, "pwv.Note");
  EXPECT_EQ(notes.items[1].sealed[0].string.text, "second");
  EXPECT_EQ(notes.items[2].reference, 1u);
  EXPECT_EQ(file->entries[1].value.integer, 3);
  // "first" names note A in the first entry; "when2" the date of "when" (object 3).
  EXPECT_EQ(file->entries[5].name.text, "first");
  EXPECT_EQ(file->entries[5].value.reference, 1u);
  // Objects are numbered in reading order: the notes array 0, note A 1, note B 2, the date of
  // "when" 3.
  EXPECT_EQ(file->entries[13].value.reference, 3u);
  // tags.k: "margin" by reference (notes, pwv.Note, text, page, margin: index 4).
  const Amf3Value& tags = file->entries[6].value;
  ASSERT_EQ(tags.members.size(), 1u);
  EXPECT_EQ(tags.members[0].value.string.reference, 4u);
  EXPECT_EQ(tags.members[0].value.string.text, "margin");
  EXPECT_EQ(file->entries[7].value.type, Amf3Type::XmlDocument);
  EXPECT_EQ(file->entries[8].value.integer, 268435455);
  EXPECT_EQ(file->entries[9].value.integer, -268435456);
}

struct FormCase {
  const char* what;
  std::string entries;
};

TEST(Amf3SolTest, EveryFormIsKept) {
  const FormCase cases[] = {
      {"integers", Hex("03 61 04 00 00  03 62 04 7F 00  03 63 04 81 00 00  03 64 04 FF FF FF FF 00")},
      {"an integer in more bytes than it needs", Hex("03 61 04 80 80 80 01 00  03 62 04 80 05 00")},
      {"a name and a string by reference", Hex("03 61 06 00 00")},
      {"the date's unused header bits", Hex("03 61 08 03 42 77 48 76 E8 00 00 00 00")},
      {"NaN bits", Hex("03 61 05 7F F8 00 00 00 00 00 01 00")},
      {"XML, XMLDocument, byte array, empty", Hex("03 61 0B 07 3C 61 3E 00  03 62 07 01 00  03 63 0C 05 00 FF 00")},
      {"a dynamic object holding itself", Hex("03 61 0A 0B 01 03 6D 0A 00 01 00")},
      {"sealed and dynamic members", Hex("03 61 0A 1B 03 43 03 73 04 01 03 64 04 02 01 00")},
      {"an array, both parts", Hex("03 61 09 05 03 6B 04 01 01 04 07 06 01 00")},
      {"the closing empty name in two bytes", Hex("03 61 09 01 80 01 00")},
      {"a layout by reference in a later entry", Hex("03 61 0A 13 03 43 03 73 04 01 00  03 62 0A 01 04 02 00")},
  };
  // Whole wraps each case, and the write must give the same bytes. So a non-minimal integer such
  // as 80 80 80 01, or a string named by reference, keeps its form.
  for (const auto& c : cases) {
    const std::string bytes = Whole(c.entries);
    const auto file = ReadAmf3Sol(bytes);
    ASSERT_TRUE(file.has_value()) << c.what;
    EXPECT_EQ(WriteAmf3Sol(*file), bytes) << c.what;
  }
}

TEST(Amf3SolTest, ReadsTheValuesTheFormsHold) {
  // FF FF FF FF has all 29 bits set, giving -1. 80 80 80 01 is 1 spread over four bytes, and the
  // value records that size. C0 80 80 00 sets only bit 28, the sign bit, giving -2^28.
  const auto ints = ReadAmf3Sol(Whole(Hex("03 61 04 FF FF FF FF 00  03 62 04 80 80 80 01 00  03 63 04 C0 80 80 00 00")));
  ASSERT_TRUE(ints.has_value());
  EXPECT_EQ(ints->entries[0].value.integer, -1);
  EXPECT_EQ(ints->entries[1].value.integer, 1);
  EXPECT_EQ(ints->entries[1].value.size, 4);
  EXPECT_EQ(ints->entries[2].value.integer, -268435456);
  // The empty string never enters the table: after "a" = "", index 1 is the name "b".
  const auto strings = ReadAmf3Sol(Whole(Hex("03 61 06 01 00  03 62 06 02 00")));
  ASSERT_TRUE(strings.has_value());
  EXPECT_EQ(strings->entries[1].value.string.text, "b");
  // A layout by reference gives its class and names.
  const auto layouts = ReadAmf3Sol(Whole(Hex("03 61 0A 13 03 43 03 73 04 01 00  03 62 0A 01 04 02 00")));
  ASSERT_TRUE(layouts.has_value());
  const Amf3Value& b = layouts->entries[1].value;
  EXPECT_EQ(b.traits.className.text, "C");
  ASSERT_EQ(b.sealed.size(), 1u);
  EXPECT_EQ(b.traits.sealedNames[0].text, "s");
  EXPECT_EQ(b.sealed[0].integer, 2);
}

// Wraps a null in depth arrays. Each 09 03 01 is an array of one dense item with an empty named
// part, so the reader descends depth levels.
std::string Nested(int depth) {
  std::string value;
  for (int i = 0; i < depth; ++i) value += Hex("09 03 01");
  value += Hex("01");
  return Hex("03 61") + value + Hex("00");
}

// A text of 1000 bytes, then an array of count references to it.
std::string Copies(std::uint32_t count) {
  // 8F 51 is an inline length in two bytes: 0x0F << 7 | 0x51 = 2001 = 1000 << 1 | 1. The string
  // table then holds "s" at 0, the text at 1 and "a" at 2.
  std::string head = Hex("03 73 06 8F 51") + std::string(1000, 'x') + Hex("00 03 61 09");
  const std::uint32_t u = count << 1 | 1;  // three bytes for the counts used here
  // A three-byte U29 holds u only below 2^21, so count must stay below 2^20. For 70000, u is
  // 140001.
  head += static_cast<char>(u >> 14 | 0x80);
  head += static_cast<char>((u >> 7 & 0x7F) | 0x80);
  head += static_cast<char>(u & 0x7F);
  head += Hex("01");
  // Each 06 02 names string 1, the 1000-byte text. So 70000 copies add up to 70,000,000 bytes,
  // past 64 MiB (67,108,864), while 20000 copies make 20,000,000.
  for (std::uint32_t i = 0; i < count; ++i) head += Hex("06 02");
  return head + Hex("00");
}

TEST(Amf3SolTest, RefusesDamagedAndHostileFiles) {
  const FormCase cases[] = {
      {"a string reference past the table", Hex("03 61 06 04 00")},
      {"an object reference to none begun", Hex("03 61 0A 00 00")},
      {"an object reference past the table", Hex("03 61 09 01 01 00  03 62 09 02 00")},
      {"a date reference to none", Hex("03 61 08 00 00")},
      {"a layout reference past the table", Hex("03 61 0A 05 00")},
      {"an externalizable object", Hex("03 61 0A 07 43 66 6C 65 78 2E 6D 65 73 73 61 67 69 6E 67 2E 69 6F 2E 41 72 72 61 "
                                       "79 43 6F 6C 6C 65 63 74 69 6F 6E 09 01 01 00")},
      {"a vector of int", Hex("03 61 0D 03 00 00 00 00 01 00")},
      {"a dictionary", Hex("03 61 11 01 00 00")},
      {"an unknown marker", Hex("03 61 12 00")},
      {"a dense count past the end", Hex("03 61 09 FF FF FF FF 01 00")},
      {"a sealed count past the end", Hex("03 61 0A FF FF FF F3 01 00")},
      {"a string longer than the file", Hex("03 61 06 FF FF FF FF 00")},
      {"no closing 00 after an entry", Hex("03 61 01 01")},
      {"a text named so often its copies pass 64 MiB", Copies(70000)},
      {"nesting deeper than the limit", Nested(kMaxAmf3Depth + 1)},
  };
  // Every case must fail as a whole. The two checks after it show the limits do not bite early:
  // exactly kMaxAmf3Depth arrays, and 20000 copies, still read.
  for (const auto& c : cases) EXPECT_FALSE(ReadAmf3Sol(Whole(c.entries)).has_value()) << c.what;
  EXPECT_TRUE(ReadAmf3Sol(Whole(Nested(kMaxAmf3Depth))).has_value());
  EXPECT_TRUE(ReadAmf3Sol(Whole(Copies(20000))).has_value());
  // The AMF0 version, and a length field that is not the file's.
  EXPECT_FALSE(ReadAmf3Sol(Whole(Hex("03 61 01 00"), 0)).has_value());
  std::string longer = Whole(Hex("03 61 01 00"));
  // Byte 5 is the low byte of the length field, so adding one makes the field claim a byte the
  // file lacks.
  longer[5] = static_cast<char>(longer[5] + 1);
  EXPECT_FALSE(ReadAmf3Sol(longer).has_value());
}

TEST(Amf3SolTest, EveryCutOfAFileIsRefusedOrAWholeFileOfFewerEntries) {
  const std::string bytes = Decoded(amf3files::kPlayerNotes);
  // The header is 00 BF, the four-byte length, TCSO, six bytes, a two-byte name length, "notes"
  // and the four-byte version: 2 + 4 + 4 + 6 + 2 + 5 + 4 = 27 bytes.
  const size_t entriesFrom = 27;  // the header, with its name "notes"
  for (size_t n = 0; n < bytes.size(); ++n) {
    // As cut, and with its length field mended to the cut.
    const std::string cut = bytes.substr(0, n);
    // A raw cut never reads, because its length field still counts the full file.
    EXPECT_FALSE(ReadAmf3Sol(cut).has_value()) << n;
    if (n < entriesFrom) continue;
    // Past the header, the cut entries get a fresh header named "n" with a fitting length.
    // Whatever still reads must hold fewer entries than the whole file and write back byte for
    // byte.
    const std::string mended = Whole(bytes.substr(entriesFrom, n - entriesFrom));
    if (const auto file = ReadAmf3Sol(mended)) {
      EXPECT_LT(file->entries.size(), 14u) << n;
      EXPECT_EQ(WriteAmf3Sol(*file), mended) << n;
    }
  }
}

TEST(Amf3SolTest, EveryChangedByteThatStillReadsWritesBackTheSameBytes) {
  // A spread of byte values: zero, small values, the string and object markers, and the 7-bit and
  // high-bit edges of the variable-length integers.
  const unsigned char kBytes[] = {0x00, 0x01, 0x02, 0x06, 0x0A, 0x7F, 0x80, 0xFF};
  for (const char* real : kRealFiles) {
    const std::string bytes = Decoded(real);
    // Starting at 27 leaves the header alone, since every real file has the name "notes" and so
    // the same header. A change in place keeps the length field right, so only the entries decide
    // whether the file reads.
    for (size_t at = 27; at < bytes.size(); ++at)
      for (const unsigned char b : kBytes) {
        std::string changed = bytes;
        changed[at] = static_cast<char>(b);
        if (const auto file = ReadAmf3Sol(changed)) {
          EXPECT_EQ(WriteAmf3Sol(*file), changed) << at << " " << int{b};
        }
      }
  }
}

TEST(Amf3SolTest, TellsTheVersionOfAStoredFile) {
  EXPECT_EQ(SolAmfVersion(Whole(Hex("03 61 01 00"))), 3u);
  // With no entries at all, the version field alone still gives 0.
  EXPECT_EQ(SolAmfVersion(Whole("", 0)), 0u);
  EXPECT_FALSE(SolAmfVersion("TCSO").has_value());
  // Whole("") is 23 bytes. Cutting at 20 keeps only the first byte of the version, so no version
  // is told, just as for a bare TCSO.
  EXPECT_FALSE(SolAmfVersion(Whole("").substr(0, 20)).has_value());
}

}  // namespace
