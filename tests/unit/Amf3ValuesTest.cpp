// AMF3 stored files compared by value apart from the emulator's known changes, the stored forms
// kept when the movie changed something, and the save decision on bytes the emulator really wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "readerdata/Base64.h"
#include "solformat/Amf3Values.h"
#include "solformat/SaveForms.h"
#include "support/Amf3Builder.h"
#include "unit/Amf3Files.h"

namespace {

using namespace solformat;
using namespace amf3builder;

std::string Decoded(const char* base64) { return readerdata::DecodeBase64(base64).value(); }

Amf3File Read(const std::string& bytes) { return ReadAmf3Sol(bytes).value(); }

const Amf3Value kNote = Typed("pwv.Note", {Member("text", Str("margin")), Member("page", Int(12))});

struct ValueCase {
  const char* what;
  Amf3Value original, engine;
  bool sameWithChanges, sameExactly;
};

TEST(Amf3SameValuesTest, TheEmulatorsChangesAndNothingElse) {
  const ValueCase cases[] = {
      {"identical", kNote, kNote, true, true},
      {"sealed members in another order",
       kNote, Typed("pwv.Note", {Member("page", Int(12)), Member("text", Str("margin"))}), true, false},
      {"dynamic members in another order",
       Obj({Member("o", Int(1)), Member("p", Int(2))}), Obj({Member("p", Int(2)), Member("o", Int(1))}), true, false},
      {"named array part in another order", Arr({}, {Member("a", Int(1)), Member("b", Int(2))}),
       Arr({}, {Member("b", Int(2)), Member("a", Int(1))}), true, false},
      {"whole double as integer", Dbl(5), Int(5), true, false},
      {"xml pretty-printed", Xml("<a>  t  <!-- c --><?p x?><b at='q'>&amp;&#65;</b><c></c><![CDATA[<r>]]></a>"),
       Xml("<a>\n  t\n  <b at=\"q\">&amp;A</b>\n  <c/>\n  <![CDATA[<r>]]>\n</a>"), true, false},
      {"xml document written as xml", XmlDoc("<?xml version=\"1.0\"?><r a=\"1\"><s>t</s></r>"),
       Xml("<r a=\"1\">\n  <s>t</s>\n</r>"), true, false},
      {"a string by reference", StrRef("n", 0), Str("n"), true, true},
      {"class changed", kNote, Typed("pwv.Other", {Member("text", Str("margin")), Member("page", Int(12))}), false,
       false},
      {"typed made plain", kNote, Obj({Member("text", Str("margin")), Member("page", Int(12))}), false, false},
      {"member changed", kNote, Typed("pwv.Note", {Member("text", Str("margin")), Member("page", Int(13))}), false,
       false},
      {"member added", Obj({Member("o", Int(1))}), Obj({Member("o", Int(1)), Member("p", Int(2))}), false, false},
      {"dense items in another order", Arr({Int(1), Int(2)}), Arr({Int(2), Int(1)}), false, false},
      {"zero as minus zero", Int(0), Dbl(-0.0), false, false},
      {"fraction", Dbl(5.5), Int(5), false, false},
      {"any NaN", Dbl(std::nan("1")), Dbl(-std::nan("2")), true, true},
      {"xml text changed", Xml("<a>t</a>"), Xml("<a>u</a>"), false, false},
      {"xml attribute changed", Xml("<a x='1'/>"), Xml("<a x=\"2\"/>"), false, false},
      {"xml made a document", Xml("<a/>"), XmlDoc("<a/>"), false, false},
      {"date changed", Date(1.6e12), Date(1.7e12), false, false},
      {"bytes changed", Bytes(Amf3Type::ByteArray, "ab"), Bytes(Amf3Type::ByteArray, "ac"), false, false},
      {"null and undefined", Of(Amf3Type::Null), Of(Amf3Type::Undefined), false, false},
      {"true and false", Of(Amf3Type::True), Of(Amf3Type::False), false, false},
  };
  for (const auto& c : cases) {
    const Amf3File original = File("notes", {Member("v", c.original), Member("count", Int(3))});
    const Amf3File engine = File("notes", {Member("v", c.engine), Member("count", Int(3))});
    EXPECT_EQ(SameValues(original, engine, true), c.sameWithChanges) << c.what;
    EXPECT_EQ(SameValues(original, engine, false), c.sameExactly) << c.what;
  }
  // Entries in another order are the emulator's; another name or one more entry are not.
  const Amf3File a = File("notes", {Member("a", Int(1)), Member("b", Int(2))});
  EXPECT_TRUE(SameValues(a, File("notes", {Member("b", Int(2)), Member("a", Int(1))}), true));
  EXPECT_FALSE(SameValues(a, File("notes", {Member("b", Int(2)), Member("a", Int(1))}), false));
  EXPECT_FALSE(SameValues(a, File("other", {Member("a", Int(1)), Member("b", Int(2))}), true));
  EXPECT_FALSE(SameValues(a, File("notes", {Member("a", Int(1)), Member("c", Int(2))}), true));
  EXPECT_FALSE(SameValues(a, File("notes", {Member("a", Int(1))}), true));
}

TEST(Amf3SameValuesTest, ReferencesAreFollowed) {
  const Amf3Value shared = Obj({Member("k", Int(1))});
  // The same object twice in one entry, as a reference and as the emulator's two copies.
  const Amf3File referenced = File("n", {Member("a", Arr({shared, Ref(Amf3Type::Object, 1)}))});
  const Amf3File copies = File("n", {Member("a", Arr({shared, shared}))});
  EXPECT_TRUE(SameValues(referenced, copies, false));
  EXPECT_TRUE(SameValues(copies, referenced, false));
  EXPECT_FALSE(SameValues(referenced, File("n", {Member("a", Arr({shared, Obj({Member("k", Int(2))})}))}), true));
  // An object holding itself.
  const Amf3File cycle = File("n", {Member("self", Obj({Member("me", Ref(Amf3Type::Object, 0))}))});
  EXPECT_TRUE(SameValues(cycle, cycle, false));
  // A reference that names nothing read before holds no value.
  const Amf3File dangling = File("n", {Member("a", Ref(Amf3Type::Object, 4))});
  EXPECT_FALSE(SameValues(dangling, dangling, true));
}

TEST(Amf3SameValuesTest, AnObjectNamedFromAnotherEntryReadsAsUndefined) {
  // The emulator reads a reference to an object in an earlier entry as undefined; a reference to
  // an array (or a date, XML, bytes) there it reads, and one inside the same entry too.
  const Amf3File object = File("n", {Member("a", Obj({Member("k", Int(1))})), Member("b", Ref(Amf3Type::Object, 0))});
  const Amf3File array = File("n", {Member("a", Arr({Int(1)})), Member("b", Ref(Amf3Type::Array, 0))});
  const Amf3File inEntry = File("n", {Member("a", Arr({Obj({}), Ref(Amf3Type::Object, 1)}))});
  auto undefinedAt = [](Amf3File f, size_t entry, size_t item) {
    if (f.entries[entry].value.type == Amf3Type::Array && item < f.entries[entry].value.items.size())
      f.entries[entry].value.items[item] = Of(Amf3Type::Undefined);
    else
      f.entries[entry].value = Of(Amf3Type::Undefined);
    return f;
  };
  EXPECT_TRUE(SameValues(object, undefinedAt(object, 1, 0), true));
  EXPECT_FALSE(SameValues(object, undefinedAt(object, 1, 0), false));
  EXPECT_FALSE(SameValues(array, undefinedAt(array, 1, 0), true));
  EXPECT_FALSE(SameValues(inEntry, undefinedAt(inEntry, 0, 1), true));
}

// ---- What the emulator really wrote -------------------------------------------------------------

struct RealCase {
  const char* what;
  const char* player;
  const char* emulator;
};

const RealCase kReal[] = {
    {"notes", amf3files::kPlayerNotes, amf3files::kEmulatorNotes},
    {"kinds", amf3files::kPlayerKinds, amf3files::kEmulatorKinds},
    {"cross references", amf3files::kPlayerCrossReferences, amf3files::kEmulatorCrossReferences},
};

TEST(Amf3SaveFormTest, TheEmulatorsRewriteOfAnUnchangedObjectLeavesTheStoredBytes) {
  for (const auto& c : kReal) {
    const std::string player = Decoded(c.player);
    const std::string emulator = Decoded(c.emulator);
    EXPECT_TRUE(SameValues(Read(player), Read(emulator), true)) << c.what;
    EXPECT_FALSE(SameValues(Read(player), Read(emulator), false)) << c.what;
    const SaveForm form = ChooseSaveForm(player, emulator);
    EXPECT_TRUE(form.unchanged) << c.what;
    EXPECT_EQ(form.bytes, player) << c.what;
    // Its bytes can't be told in advance: the next opening learns them from what the save saw.
    EXPECT_TRUE(form.unpredicted) << c.what;
    EXPECT_FALSE(EmulatorRewrite(player).has_value()) << c.what;
  }
}

TEST(Amf3SaveFormTest, ACountChangedByTheMovieChangesOnlyItsBytes) {
  // The emulator's file after the movie added 1 to count: entries in its own order, the note held
  // twice as two copies, "first" undefined, the XML re-indented. Stored: the player's file with
  // only count's byte changed, "first" still naming the note.
  const std::string player = Decoded(amf3files::kPlayerNotes);
  const SaveForm form = ChooseSaveForm(player, Decoded(amf3files::kEmulatorCountedNotes));
  EXPECT_FALSE(form.unchanged);
  std::string expected = player;
  const std::string count = std::string("\x0B" "count\x04\x03", 8);
  const size_t at = expected.find(count);
  ASSERT_NE(at, std::string::npos);
  expected[at + 7] = 4;
  EXPECT_EQ(form.bytes, expected);
}

TEST(Amf3SaveFormTest, DispatchesOnTheFilesVersion) {
  const std::string amf3 = Decoded(amf3files::kPlayerNotes);
  const std::string amf0 = std::string("\x00\xBF\x00\x00\x00\x11TCSO\x00\x04\x00\x00\x00\x00\x00\x01n\x00\x00\x00\x00",
                                       23);
  // Another format in the engine is another object; a damaged file is stored as the engine has it.
  for (const auto& [known, engine] : {std::pair{amf0, amf3}, std::pair{amf3, amf0}}) {
    const SaveForm form = ChooseSaveForm(known, engine);
    EXPECT_FALSE(form.unchanged);
    EXPECT_EQ(form.bytes, engine);
  }
  const std::string damaged = amf3.substr(0, amf3.size() - 1);
  EXPECT_EQ(ChooseSaveForm(amf3, damaged).bytes, damaged);
  EXPECT_EQ(ChooseSaveForm(damaged, amf3).bytes, amf3);
  EXPECT_TRUE(EmulatorRewrite(amf0).has_value());
}

// ---- Stored forms kept at any depth -------------------------------------------------------------

TEST(Amf3KeepStoredFormsTest, UnchangedValuesKeepTheirFormAtAnyDepth) {
  // One state object: typed notes (the second naming the first's layout, the third the first
  // note), XML, a whole double, a counter. The movie changed the counter; the emulator wrote its
  // own forms of everything else.
  Amf3Value second = Typed("pwv.Note", {Member("text", StrRef("margin", 5)), Member("page", Int(13))}, 1);
  second.traits.sealedNames[0].reference = 3;
  second.traits.sealedNames[1].reference = 4;
  const Amf3File stored = File(
      "n", {Member("state", Obj({Member("notes", Arr({kNote, second, Ref(Amf3Type::Object, 2)})),
                                 Member("doc", Xml("<a><b/></a>")), Member("ratio", Dbl(2)),
                                 Member("count", Int(1))}))});
  ASSERT_TRUE(ReadAmf3Sol(WriteAmf3Sol(stored)).has_value());
  const Amf3Value note = Typed("pwv.Note", {Member("page", Int(12)), Member("text", Str("margin"))});
  const Amf3Value note2 = Typed("pwv.Note", {Member("page", Int(13)), Member("text", Str("margin"))});
  const Amf3File engine =
      File("n", {Member("state", Obj({Member("count", Int(2)), Member("ratio", Int(2)),
                                      Member("doc", Xml("<a>\n  <b/>\n</a>")), Member("notes", Arr({note, note2, note}))}))});
  ASSERT_FALSE(SameValues(stored, engine, true));
  Amf3File expected = stored;
  expected.entries[0].value.members[3].value = Int(2);
  EXPECT_EQ(WriteAmf3Sol(KeepStoredForms(stored, engine)), WriteAmf3Sol(expected));
}

TEST(Amf3KeepStoredFormsTest, ChangedValuesTakeTheEnginesFormAndReferencesStayRight) {
  // Entry b names the object of entry a, which the movie changed (the emulator read b as
  // undefined): the reference would name the changed object, so b is written as the engine has it.
  const Amf3Value old = Obj({Member("k", Int(1))});
  const Amf3File stored = File("n", {Member("a", Arr({old})), Member("b", Ref(Amf3Type::Object, 1))});
  const Amf3File engine = File("n", {Member("a", Arr({Obj({Member("k", Int(2))})})), Member("b", Of(Amf3Type::Undefined))});
  EXPECT_EQ(WriteAmf3Sol(KeepStoredForms(stored, engine)), WriteAmf3Sol(engine));
  // The same object twice in one entry, the movie changed a value beside it: the copy the
  // emulator wrote becomes the stored reference again.
  const Amf3File twice = File("n", {Member("a", Arr({Int(1), old, Ref(Amf3Type::Object, 1)}))});
  const Amf3File twiceEngine = File("n", {Member("a", Arr({Int(2), old, old}))});
  Amf3File twiceKept = twice;
  twiceKept.entries[0].value.items[0] = Int(2);
  EXPECT_EQ(WriteAmf3Sol(KeepStoredForms(twice, twiceEngine)), WriteAmf3Sol(twiceKept));
  // Unchanged object: b stays a reference, beside a changed entry before them.
  const Amf3File stored2 = File("n", {Member("c", Arr({Int(1)})), Member("a", Arr({old})), Member("b", Ref(Amf3Type::Object, 2))});
  const Amf3File engine2 = File("n", {Member("b", Of(Amf3Type::Undefined)), Member("a", Arr({old})), Member("c", Int(7))});
  EXPECT_EQ(WriteAmf3Sol(KeepStoredForms(stored2, engine2)),
            WriteAmf3Sol(File("n", {Member("c", Int(7)), Member("a", Arr({old})), Member("b", Ref(Amf3Type::Object, 1))})));
  // An entry the movie added comes last; one it removed is gone.
  const Amf3File added = KeepStoredForms(File("n", {Member("a", Int(1)), Member("b", Int(2))}),
                                         File("n", {Member("new", Int(3)), Member("b", Int(2))}));
  EXPECT_EQ(WriteAmf3Sol(added), WriteAmf3Sol(File("n", {Member("b", Int(2)), Member("new", Int(3))})));
}

TEST(Amf3KeepStoredFormsTest, StringAndLayoutReferencesAreRenumbered) {
  // The stored second entry names strings and a layout of the first; the first changed into one
  // that holds none of them, so the kept entry writes them in full.
  Amf3Value second = Typed("C", {Member("s", StrRef("t", 3))}, 0);
  const Amf3File stored = File("n", {Member("a", Typed("C", {Member("s", Str("t"))})), Member("b", second)});
  const Amf3File engine = File("n", {Member("a", Int(0)), Member("b", Typed("C", {Member("s", Str("t"))}))});
  const Amf3File kept = KeepStoredForms(stored, engine);
  EXPECT_TRUE(SameValues(kept, engine, true));
  EXPECT_EQ(WriteAmf3Sol(kept), WriteAmf3Sol(engine));
}

}  // namespace
