// The forms the reader's data takes through the engine: base64, key <-> file name, and the
// player's stored file read and written.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "support/SolBuilder.h"
#include "solformat/Amf0.h"
#include "solformat/SaveForms.h"
#include "readerdata/Base64.h"
#include "readerdata/EngineKeys.h"

namespace {

using namespace readerdata;
using namespace solformat;
using namespace solbuilder;

// --- Base64 ----------------------------------------------------------------------------------

TEST(Base64Test, SampleCounterFileBothWays) {
  EXPECT_EQ(EncodeBase64(kSampleBytes), kSampleBase64);
  EXPECT_EQ(DecodeBase64(kSampleBase64), kSampleBytes);
}

TEST(Base64Test, KnownVectorsAndEveryByte) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(EncodeBase64(bytes), text);
    EXPECT_EQ(DecodeBase64(text), bytes) << text;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  for (size_t n = 0; n <= all.size(); n += 37) EXPECT_EQ(DecodeBase64(EncodeBase64(all.substr(0, n))), all.substr(0, n));
}

TEST(Base64Test, DecodingIsStrict) {
  for (const char* text : {"Zg=", "Zg", "Zh==", "Zm9=", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9v\n", "Zm 9v",
                           "Zm-_", "Zm9v=", "Zg=a", "Z\xC3\xA9="})
    EXPECT_EQ(DecodeBase64(text), std::nullopt) << text;
}

// --- Keys and file names ---------------------------------------------------------------------

TEST(EngineKeyTest, KeysOfLocalPathSlashOnlyToPlainFileNames) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"localhost//pwvsample01_reader", "pwvsample01_reader.sol"},
      {"book.pagewickvantro.example//BOOK1_notes", "BOOK1_notes.sol"},
      {"localhost//caf\xC3\xA9", "caf\xE9.sol"},           // UTF-8 key, ANSI name
      {"localhost//\xE2\x82\xAC", "\x80.sol"},             // the euro sign of code page 1252
      {"localhost/sub/BOOK1_notes", std::nullopt},         // another local path
      {"localhost//a/b", std::nullopt},
      {"localhost///b", std::nullopt},
      {"localhost//", std::nullopt},
      {"localhost/BOOK1", std::nullopt},
      {"BOOK1", std::nullopt},
      {"", std::nullopt},
      {"localhost//a:b", std::nullopt},
      {"localhost//a\\b", std::nullopt},
      {"localhost//a\x01", std::nullopt},
      {"localhost//name.", std::nullopt},
      {"localhost//..", std::nullopt},
      {"localhost//\xEF\xBC\x8F", std::nullopt},           // full-width solidus: best fit would give "/"
      {"localhost//\xE4\xB8\xAD", std::nullopt},           // not in code page 1252
      {"localhost//\xC3", std::nullopt},                   // invalid UTF-8
      {"localhost//\xC0\xAF", std::nullopt},               // overlong "/"
  };
  for (const auto& [key, fileName] : cases) EXPECT_EQ(EngineKeyToFileName(key), fileName) << key;
}

TEST(EngineKeyTest, FileNamesToKeys) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"pwvsample01_reader.sol", "localhost//pwvsample01_reader"},
      {"BOOK1_A.SOL", "localhost//BOOK1_A"},
      {"caf\xE9.sol", "localhost//caf\xC3\xA9"},
      {"BOOK1_notes.txt", std::nullopt},
      {"BOOK1_notes.sol.bak", std::nullopt},
      {".sol", std::nullopt},
      {"sol", std::nullopt},
  };
  for (const auto& [fileName, key] : cases) EXPECT_EQ(FileNameToEngineKey(fileName), key) << fileName;
  EXPECT_EQ(FileNameToEngineKey("BOOK1_n.sol", "book.pagewickvantro.example"), "book.pagewickvantro.example//BOOK1_n");
  // Both ways give back what they started from.
  for (const std::string key : {"localhost//pwvsample01_reader", "localhost//caf\xC3\xA9"})
    EXPECT_EQ(FileNameToEngineKey(*EngineKeyToFileName(key)), key);
}

// --- The stored file --------------------------------------------------------------------------

TEST(SolFileTest, SampleCounterFileReadAndWrittenAfresh) {
  const auto file = ReadSol(kSampleBytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->name, "pwvsample01_reader");
  ASSERT_EQ(file->entries.size(), 1u);
  EXPECT_EQ(file->entries[0].name, "opened");
  EXPECT_EQ(file->entries[0].value.type, AmfType::Number);
  EXPECT_EQ(file->entries[0].value.bits, Bits(3));
  EXPECT_EQ(WriteSol(*file), kSampleBytes);
  EXPECT_EQ(Sol("pwvsample01_reader", {{"opened", Num(3)}}), kSampleBytes);
}

// Every marker a movie can store, nested, written and read back to the same bytes.
SolFile EveryMarker() {
  AmfValue typed = Typed("com.example.Note", {{"page", Num(12)}, {"nan", Num(std::nan(""))}});
  AmfValue ecma = Ecma({{"0", Text("first")}, {"length", Num(-0.0)}});
  ecma.count = 7;  // the count field is kept as the file says
  return File("BOOK1_all", {
      {"n", Num(1.5)}, {"t", Bool(true)}, {"f", Bool(false)}, {"s", Text("caf\xC3\xA9")},
      {"o", Obj({{"inner", Obj({{"deep", Of(AmfType::Null)}})}, {"u", Of(AmfType::Undefined)}})},
      {"typed", typed}, {"ecma", ecma}, {"strict", Strict({Num(1), Text(""), Strict({})})},
      {"date", Date(1.6e12, -60)}, {"long", Text(std::string(70000, 'x'), AmfType::LongString)},
      {"xml", Xml("<?xml version=\"1.0\"?><a/>")}, {"again", Ref(1)}, {"", Text("empty entry name")},
  });
}

TEST(SolFileTest, EveryMarkerRoundTrips) {
  const std::string bytes = WriteSol(EveryMarker());
  const auto file = ReadSol(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(WriteSol(*file), bytes);
  EXPECT_EQ(file->entries.size(), 13u);
  EXPECT_EQ(file->entries[5].value.type, AmfType::TypedObject);
  EXPECT_EQ(file->entries[5].value.text, "com.example.Note");
  EXPECT_EQ(file->entries[6].value.count, 7u);
  EXPECT_EQ(file->entries[8].value.zone, -60);
  EXPECT_EQ(file->entries[9].value.text.size(), 70000u);
  EXPECT_EQ(file->entries[11].value.reference, 1);
}

TEST(SolFileTest, ACutFileReadsOnlyWhereItEndsBetweenEntries) {
  const std::string bytes = WriteSol(EveryMarker());
  // Every prefix, with its length field made to match, so the values themselves end early.
  for (size_t n = 0; n < bytes.size(); n += (n < 400 ? 1 : 997)) {
    std::string cut = bytes.substr(0, n);
    if (n >= 6) {
      const auto rest = static_cast<std::uint32_t>(n - 6);
      for (int k = 0; k < 4; ++k) cut[2 + k] = static_cast<char>(rest >> (24 - 8 * k) & 0xFF);
    }
    // A cut that ends exactly after an entry is a whole, shorter file.
    const auto file = ReadSol(cut);
    if (file) {
      EXPECT_EQ(WriteSol(*file), cut) << n;
    }
  }
  EXPECT_FALSE(ReadSol(bytes.substr(0, bytes.size() - 1)));  // length field no longer matches
}

TEST(SolFileTest, MalformedFilesAreRefused) {
  auto patched = [](size_t at, std::string with) {
    std::string b = kSampleBytes;
    return b.replace(at, with.size(), with);
  };
  auto withEntry = [](const std::string& valueBytes) {
    std::string body = std::string("TCSO\x00\x04\x00\x00\x00\x00\x00\x01n\x00\x00\x00\x00\x00\x01v", 20) + valueBytes;
    std::string out("\x00\xbf", 2);
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>(body.size() >> (24 - 8 * k) & 0xFF));
    return out + body;
  };
  ASSERT_TRUE(ReadSol(withEntry(std::string("\x05\x00", 2))));  // the helper makes a good file
  const std::pair<const char*, std::string> cases[] = {
      {"signature", patched(0, "\x01")},
      {"length", patched(5, "\x35")},
      {"type", patched(6, "TCSX")},
      {"AMF3 file", patched(39, "\x03")},
      {"entry end", patched(57, "\x01")},
      {"movie clip marker", withEntry(std::string("\x04\x00", 2))},
      {"unsupported marker", withEntry(std::string("\x0d\x00", 2))},
      {"record set marker", withEntry(std::string("\x0e\x00", 2))},
      {"AMF3 switch", withEntry(std::string("\x11\x00", 2))},
      {"object end as a value", withEntry(std::string("\x09\x00", 2))},
      {"object without end", withEntry(std::string("\x03\x00\x01k\x05\x00", 6))},
      {"object end wrong", withEntry(std::string("\x03\x00\x00\x08\x00", 5))},
      {"strict array count past the end", withEntry(std::string("\x0a\xff\xff\xff\xff\x05\x00", 7))},
      {"string past the end", withEntry(std::string("\x02\x00\x09" "abc\x00", 7))},
      {"long string past the end", withEntry(std::string("\x0c\x80\x00\x00\x00" "abc\x00", 9))},
      {"date cut", withEntry(std::string("\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 10))},
  };
  for (const auto& [what, bytes] : cases) EXPECT_FALSE(ReadSol(bytes)) << what;
}

TEST(SolFileTest, NestingBeyondTheLimitIsRefusedWithoutHarm) {
  auto nested = [](int depth) {
    std::string value;
    for (int i = 0; i < depth; ++i) value += std::string("\x0a\x00\x00\x00\x01", 5);
    value += std::string("\x05", 1);
    SolFile file = File("deep", {});
    std::string bytes = WriteSol(file) + std::string("\x00\x01v", 3) + value + std::string(1, '\0');
    const auto rest = static_cast<std::uint32_t>(bytes.size() - 6);
    for (int k = 0; k < 4; ++k) bytes[2 + k] = static_cast<char>(rest >> (24 - 8 * k) & 0xFF);
    return bytes;
  };
  EXPECT_TRUE(ReadSol(nested(kMaxAmfDepth)));
  EXPECT_FALSE(ReadSol(nested(kMaxAmfDepth + 1)));
  EXPECT_FALSE(ReadSol(nested(100000)));
}

// --- The save decision on bytes the emulator wrote ------------------------------------------

// A movie's state in one object: typed notes in an array (an ECMA array, as the player writes
// one, or a strict array), XML with its declaration, a date with its zone; "opened" is the
// sample movie's counter.
std::string StateFile(double opened, bool strict = false) {
  const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<notes><note page=\"3\">Read again</note></notes>";
  const AmfValue items[] = {Typed("pwv.Note", {{"page", Num(3)}, {"text", Text("Read again")}}),
                            Typed("pwv.Note", {{"page", Num(7)}, {"text", Text("Margin")}}), Xml(doc), Date(1.6e12, -120)};
  AmfValue notes = Ecma({{"0", items[0]}, {"1", items[1]}, {"2", items[2]}, {"3", items[3]}});
  if (strict) notes = Strict({items[0], items[1], items[2], items[3]});
  return Sol("pwvsample01_reader", {{"opened", Num(opened)}, {"state", Obj({{"notes", notes}, {"count", Num(4)}})},
                                    {"doc", Xml(doc)}});
}

// StateFile(41) given to Ruffle 0.6.0 in Chromium as the item of the sample's reader-data.swf,
// which counted "opened" on to 42: the item it wrote (the same after the flush and after the page
// was left, and the same for StateFile(41, true)). Class names, the declarations and the zone are
// gone, the strict array is an ECMA array; the line breaks stay.
const std::string kStateGiven =
    "AL8AAAGOVENTTwAEAAAAAAAScHd2c2FtcGxlMDFfcmVhZGVyAAAAAAAGb3BlbmVkAEBEgAAAAAAAAAAFc3RhdGUDAAVub3Rl"
    "cwgAAAAEAAEwEAAIcHd2Lk5vdGUABHBhZ2UAQAgAAAAAAAAABHRleHQCAApSZWFkIGFnYWluAAAJAAExEAAIcHd2Lk5vdGUA"
    "BHBhZ2UAQBwAAAAAAAAABHRleHQCAAZNYXJnaW4AAAkAATIPAAAAVjw/eG1sIHZlcnNpb249IjEuMCIgZW5jb2Rpbmc9IlVU"
    "Ri04Ij8+Cjxub3Rlcz48bm90ZSBwYWdlPSIzIj5SZWFkIGFnYWluPC9ub3RlPjwvbm90ZXM+AAEzC0J3SHboAAAA/4gAAAkA"
    "BWNvdW50AEAQAAAAAAAAAAAJAAADZG9jDwAAAFY8P3htbCB2ZXJzaW9uPSIxLjAiIGVuY29kaW5nPSJVVEYtOCI/Pgo8bm90"
    "ZXM+PG5vdGUgcGFnZT0iMyI+UmVhZCBhZ2Fpbjwvbm90ZT48L25vdGVzPgA=";
const std::string kStrictStateGiven =
    "AL8AAAF/VENTTwAEAAAAAAAScHd2c2FtcGxlMDFfcmVhZGVyAAAAAAAGb3BlbmVkAEBEgAAAAAAAAAAFc3RhdGUDAAVub3Rl"
    "cwoAAAAEEAAIcHd2Lk5vdGUABHBhZ2UAQAgAAAAAAAAABHRleHQCAApSZWFkIGFnYWluAAAJEAAIcHd2Lk5vdGUABHBhZ2UA"
    "QBwAAAAAAAAABHRleHQCAAZNYXJnaW4AAAkPAAAAVjw/eG1sIHZlcnNpb249IjEuMCIgZW5jb2Rpbmc9IlVURi04Ij8+Cjxu"
    "b3Rlcz48bm90ZSBwYWdlPSIzIj5SZWFkIGFnYWluPC9ub3RlPjwvbm90ZXM+C0J3SHboAAAA/4gABWNvdW50AEAQAAAAAAAA"
    "AAAJAAADZG9jDwAAAFY8P3htbCB2ZXJzaW9uPSIxLjAiIGVuY29kaW5nPSJVVEYtOCI/Pgo8bm90ZXM+PG5vdGUgcGFnZT0i"
    "MyI+UmVhZCBhZ2Fpbjwvbm90ZT48L25vdGVzPgA=";
const std::string kStateWritten =
    "AL8AAAEuVENTTwAEAAAAAAAScHd2c2FtcGxlMDFfcmVhZGVyAAAAAAAGb3BlbmVkAEBFAAAAAAAAAAAFc3RhdGUDAAVub3Rl"
    "cwgAAAAEAAEwAwAEcGFnZQBACAAAAAAAAAAEdGV4dAIAClJlYWQgYWdhaW4AAAkAATEDAARwYWdlAEAcAAAAAAAAAAR0ZXh0"
    "AgAGTWFyZ2luAAAJAAEyDwAAADAKPG5vdGVzPjxub3RlIHBhZ2U9IjMiPlJlYWQgYWdhaW48L25vdGU+PC9ub3Rlcz4AATML"
    "QndIdugAAAAAAAAACQAFY291bnQAQBAAAAAAAAAAAAkAAANkb2MPAAAAMAo8bm90ZXM+PG5vdGUgcGFnZT0iMyI+UmVhZCBh"
    "Z2Fpbjwvbm90ZT48L25vdGVzPgA=";

TEST(SaveFormTest, OnTheEmulatorsOwnBytesOnlyTheChangedValueChanges) {
  ASSERT_EQ(EncodeBase64(StateFile(41)), kStateGiven);
  ASSERT_EQ(EncodeBase64(StateFile(41, true)), kStrictStateGiven);
  const std::string written = *DecodeBase64(kStateWritten);
  for (const bool strict : {false, true}) {
    // The movie counted: the stored bytes, with only the counter's number changed.
    const SaveForm changed = ChooseSaveForm(StateFile(41, strict), written);
    EXPECT_FALSE(changed.unchanged) << strict;
    EXPECT_EQ(changed.bytes, StateFile(42, strict)) << strict;
    // Had the file held 42 already: the emulator's bytes are its predicted rewrite, nothing changed.
    EXPECT_EQ(EmulatorRewrite(StateFile(42, strict)), written) << strict;
    const SaveForm same = ChooseSaveForm(StateFile(42, strict), written);
    EXPECT_TRUE(same.unchanged) << strict;
    EXPECT_FALSE(same.unpredicted) << strict;
    EXPECT_EQ(same.bytes, StateFile(42, strict)) << strict;
  }
}

}  // namespace
