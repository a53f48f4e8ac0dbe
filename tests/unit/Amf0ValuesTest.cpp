// Stored files compared by value, the emulator's losses of form, and the stored forms kept.
#include <gtest/gtest.h>

#include <cmath>

#include "support/SolBuilder.h"
#include "solformat/Amf0Values.h"

namespace {

using namespace solformat;
using namespace solbuilder;

const AmfValue kNote = Typed("com.example.Note", {{"page", Num(12)}, {"text", Text("margin")}});
const AmfValue kNoteLost = Obj({{"page", Num(12)}, {"text", Text("margin")}});

struct LossCase {
  const char* what;
  AmfValue original, engine;
  bool sameWithLosses, sameExactly;
};

TEST(SameValuesTest, TheEmulatorsLossesAndNothingElse) {
  const LossCase cases[] = {
      {"typed object made plain", kNote, kNoteLost, true, false},
      {"typed object inside an array", Ecma({{"0", kNote}}), Ecma({{"0", kNoteLost}}), true, false},
      {"strict array as ECMA array", Strict({kNote, Num(2)}), Ecma({{"0", kNoteLost}, {"1", Num(2)}}), true, false},
      {"strict array as ECMA array, count otherwise", Strict({Num(2)}), [] { AmfValue e = Ecma({{"0", Num(2)}}); e.count = 5; return e; }(), false, false},
      {"strict array as ECMA array, other names", Strict({Num(2)}), Ecma({{"00", Num(2)}}), false, false},
      {"strict array as ECMA array, item changed", Strict({Num(2)}), Ecma({{"0", Num(3)}}), false, false},
      {"ECMA array as strict array", Ecma({{"0", Num(2)}}), Strict({Num(2)}), false, false},
      {"xml declaration dropped, line break kept", Xml("<?xml version=\"1.0\"?>\n<n p=\"1\" />"), Xml("\n<n p=\"1\" />"), true, false},
      {"xml declaration and the line break dropped", Xml("<?xml version=\"1.0\"?>\n<n p=\"1\" />"), Xml("<n p=\"1\" />"), false, false},
      {"date zone made 0", Date(1.6e12, -120), Date(1.6e12, 0), true, false},
      {"identical", kNote, kNote, true, true},
      {"string as long string", Text("a"), Text("a", AmfType::LongString), true, true},
      {"any NaN", Num(std::nan("1")), Num(-std::nan("2")), true, true},
      {"class name changed", kNote, Typed("com.example.Other", {{"page", Num(12)}, {"text", Text("margin")}}), false, false},
      {"plain made typed", kNoteLost, kNote, false, false},
      {"property changed", kNote, Obj({{"page", Num(13)}, {"text", Text("margin")}}), false, false},
      {"property added", kNote, Obj({{"page", Num(12)}, {"text", Text("margin")}, {"x", Num(0)}}), false, false},
      {"xml text changed", Xml("<?xml version=\"1.0\"?><n/>"), Xml("<m/>"), false, false},
      {"xml text changed after the declaration", Xml("<?xml version=\"1.0\"?>\n<n />"), Xml("\n<m />"), false, false},
      {"date zone changed otherwise", Date(1.6e12, -120), Date(1.6e12, 60), false, false},
      {"date time changed", Date(1.6e12, -120), Date(1.7e12, 0), false, false},
      {"zero and minus zero", Num(0.0), Num(-0.0), false, false},
      {"null and undefined", Of(AmfType::Null), Of(AmfType::Undefined), false, false},
      {"object and ECMA array", kNoteLost, Ecma({{"page", Num(12)}, {"text", Text("margin")}}), false, false},
  };
  for (const auto& c : cases) {
    const SolFile original = File("BOOK1_n", {{"v", c.original}, {"count", Num(3)}});
    const SolFile engine = File("BOOK1_n", {{"v", c.engine}, {"count", Num(3)}});
    EXPECT_EQ(SameValues(original, engine, true), c.sameWithLosses) << c.what;
    EXPECT_EQ(SameValues(original, engine, false), c.sameExactly) << c.what;
  }
  // The file's own name and the entries' names and order count too.
  const SolFile a = File("BOOK1_n", {{"a", Num(1)}, {"b", Num(2)}});
  EXPECT_FALSE(SameValues(a, File("BOOK1_m", {{"a", Num(1)}, {"b", Num(2)}}), true));
  EXPECT_FALSE(SameValues(a, File("BOOK1_n", {{"b", Num(2)}, {"a", Num(1)}}), true));
  EXPECT_FALSE(SameValues(a, File("BOOK1_n", {{"a", Num(1)}}), true));
}

TEST(SameValuesTest, ReferencesAreFollowed) {
  // The same object twice: written out, or the second time as a reference to the first.
  const AmfValue shared = Obj({{"k", Num(1)}});
  const SolFile inlined = File("BOOK1_r", {{"a", shared}, {"b", shared}});
  const SolFile referenced = File("BOOK1_r", {{"a", shared}, {"b", Ref(0)}});
  EXPECT_TRUE(SameValues(inlined, referenced, false));
  EXPECT_TRUE(SameValues(referenced, inlined, false));
  EXPECT_FALSE(SameValues(File("BOOK1_r", {{"a", shared}, {"b", Obj({{"k", Num(2)}})}}), referenced, false));
  // A reference that leads nowhere under both numberings holds no value to compare.
  EXPECT_FALSE(SameValues(File("BOOK1_r", {{"a", Ref(5)}}), File("BOOK1_r", {{"a", Ref(5)}}), false));
  // A cycle: an object holding itself.
  const SolFile cycle = File("BOOK1_r", {{"self", Obj({{"me", Ref(0)}})}});
  EXPECT_TRUE(SameValues(cycle, cycle, false));
}

TEST(LossyFormTest, AppliesTheLossesEverywhere) {
  const SolFile file = File("BOOK1_n", {{"o", Obj({{"note", kNote}, {"when", Date(5, 60)}, {"a", Strict({Strict({kNote})})}})},
                                        {"x", Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a />")}});
  const SolFile lossy = LossyForm(file);
  EXPECT_EQ(WriteSol(lossy),
            WriteSol(File("BOOK1_n", {{"o", Obj({{"note", kNoteLost}, {"when", Date(5, 0)}, {"a", Ecma({{"0", Ecma({{"0", kNoteLost}})}})}})},
                                       {"x", Xml("\r\n<a />")}})));
  EXPECT_TRUE(SameValues(file, lossy, true));
}

// XML values as Ruffle 0.6.0 wrote them back in Chromium (each stored text on the left, the text
// of the value it wrote on the right): the markup it drops before the first element goes, the
// white space around it stays, byte for byte.
TEST(LossyFormTest, XmlAsTheEmulatorWroteIt) {
  const std::pair<std::string, std::string> written[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<notes><note page=\"3\">Read again</note></notes>",
       "\n<notes><note page=\"3\">Read again</note></notes>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<notes><n p=\"1\" /></notes>", "\r\n<notes><n p=\"1\" /></notes>"},
      {"<?xml version=\"1.0\"?>\r<a />", "\r<a />"},
      {"<?xml version=\"1.0\"?>   <a />", "   <a />"},
      {"<?xml version=\"1.0\"?>\t<a />", "\t<a />"},
      {"<?xml version=\"1.0\"?><a />", "<a />"},
      {"<?xml version=\"1.0\"?>\n\n<a />\n", "\n\n<a />\n"},
      {"<?xml version=\"1.0\"?>\n<a b=\"1\" c=\"2\">t</a>", "\n<a b=\"1\" c=\"2\">t</a>"},
      {"<?xml version=\"1.0\"?>\n<a />\n<b />", "\n<a />\n<b />"},
      {"<?xml version=\"1.0\"?>\n<?xml version=\"1.0\"?>\n<a />", "\n\n<a />"},
      {"<?xml\tversion=\"1.0\"?>\n<a />", "\n<a />"},
      {"<?XML version=\"1.0\"?>\n<a />", "\n<a />"},
      {"<?xml version=\"1.0\" x=\"?\"?>\n<a />", "\n<a />"},
      {"<?xml-stylesheet href=\"a\"?><a />", "<a />"},
      {"<?pi x?>\n<a />", "\n<a />"},
      {" <?xml version=\"1.0\"?><a />", " <a />"},
      {"<?xml version=\"1.0\"?>\n<!-- c -->\n<a />", "\n\n<a />"},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<a />", "\n\n<a />"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a />", "\n<a />"},
      {"<!DOCTYPE a SYSTEM \"a.dtd\">\n<a />", "\n<a />"},
      {"<?xml version=\"1.0\"?>", ""},
      {"<?xml version=\"1.0\"?>\n", "\n"},
      {"\n<a />", "\n<a />"},
      {"", ""},
  };
  for (const auto& [stored, emulator] : written) {
    const SolFile file = File("BOOK1_x", {{"doc", Xml(stored)}, {"n", Num(1)}});
    const SolFile engine = File("BOOK1_x", {{"doc", Xml(emulator)}, {"n", Num(1)}});
    EXPECT_EQ(WriteSol(LossyForm(file)), WriteSol(engine)) << stored;
    EXPECT_TRUE(SameValues(file, engine, true)) << stored;
    // Read again, the emulator writes the same.
    EXPECT_EQ(WriteSol(LossyForm(engine)), WriteSol(engine)) << stored;
  }
}

TEST(KeepStoredFormsTest, UnchangedEntriesKeepTheirFormChangedOnesTakeTheEngines) {
  const SolFile stored = File("BOOK1_n", {{"note", kNote}, {"count", Num(3)},
                                          {"x", Xml("<?xml version=\"1.0\"?><a/>")}, {"d", Date(9, -60)}});
  const SolFile engine = File("BOOK1_n", {{"note", kNoteLost}, {"count", Num(4)}, {"x", Xml("<a />")}, {"d", Date(9, 0)},
                                          {"added", Text("new")}});
  EXPECT_EQ(WriteSol(KeepStoredForms(stored, engine)),
            WriteSol(File("BOOK1_n", {{"note", kNote}, {"count", Num(4)}, {"x", Xml("<?xml version=\"1.0\"?><a/>")},
                                      {"d", Date(9, -60)}, {"added", Text("new")}})));
  // A changed note is the engine's, class name lost: the movie's value wins over the form.
  const SolFile changed = File("BOOK1_n", {{"note", Obj({{"page", Num(99)}, {"text", Text("margin")}})}});
  EXPECT_EQ(WriteSol(KeepStoredForms(stored, changed)), WriteSol(changed));
}

TEST(KeepStoredFormsTest, ReferencesKeepPointingAtTheSameValues) {
  const AmfValue shared = Obj({{"k", Num(1)}});
  // Stored: "a" written out, later "b" refers to it. Engine: the movie changed "n"; the same
  // structure, so the stored forms can stay and the reference still names "a".
  const SolFile stored = File("BOOK1_r", {{"a", Typed("C", {{"k", Num(1)}})}, {"n", Num(1)}, {"b", Ref(0)}});
  const SolFile engine = File("BOOK1_r", {{"a", shared}, {"n", Num(2)}, {"b", Ref(0)}});
  const SolFile kept = KeepStoredForms(stored, engine);
  EXPECT_EQ(WriteSol(kept), WriteSol(File("BOOK1_r", {{"a", Typed("C", {{"k", Num(1)}})}, {"n", Num(2)}, {"b", Ref(0)}})));
  EXPECT_TRUE(SameValues(kept, engine, true));

  // Stored with "x" inlined twice; the engine wrote the second as a reference, then another
  // object and a reference to it. Taking the stored, inlined "y" would add a numbered value before
  // "z" and make the last reference name the wrong object: the engine's form stays.
  const SolFile stored2 = File("BOOK1_r", {{"x", shared}, {"y", shared}, {"z", Obj({{"k", Num(5)}})}});
  const SolFile engine2 = File("BOOK1_r", {{"x", shared}, {"y", Ref(0)}, {"z", Obj({{"k", Num(6)}})}, {"w", Ref(1)}});
  const SolFile kept2 = KeepStoredForms(stored2, engine2);
  EXPECT_EQ(WriteSol(kept2), WriteSol(engine2));
}

const std::string kDoc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<notes><note page=\"3\" /></notes>";
const std::string kDocLost = "\n<notes><note page=\"3\" /></notes>";

AmfValue Note(double page, const char* text) { return Typed("pwv.Note", {{"page", Num(page)}, {"text", Text(text)}}); }
AmfValue NoteLost(double page, const char* text) { return Obj({{"page", Num(page)}, {"text", Text(text)}}); }

AmfValue State(AmfValue notes, double count) { return Obj({{"notes", std::move(notes)}, {"count", Num(count)}}); }

struct DepthCase {
  const char* what;
  AmfValue stored, engine, expected;
};

TEST(KeepStoredFormsTest, UnchangedValuesKeepTheirFormAtAnyDepth) {
  const AmfValue notes = Strict({Note(3, "a"), Note(7, "b"), Xml(kDoc), Date(1.6e12, -120)});
  const AmfValue notesLost = Strict({NoteLost(3, "a"), NoteLost(7, "b"), Xml(kDocLost), Date(1.6e12, 0)});
  AmfValue ecma = Ecma({{"0", Note(3, "a")}, {"1", Date(5, 60)}});
  ecma.count = 9;  // the player's count field, form only
  AmfValue ecmaLost = Ecma({{"0", NoteLost(3, "a")}, {"1", Date(5, 0)}});
  const DepthCase cases[] = {
      {"a counter beside nested notes", State(notes, 4), State(notesLost, 5), State(notes, 5)},
      {"a changed note beside typed ones",
       State(notes, 4), State(Strict({NoteLost(3, "a"), NoteLost(7, "changed"), Xml(kDocLost), Date(1.6e12, 0)}), 4),
       State(Strict({Note(3, "a"), NoteLost(7, "changed"), Xml(kDoc), Date(1.6e12, -120)}), 4)},
      {"an array that grew", State(notes, 4), State(Strict({NoteLost(3, "a"), NoteLost(7, "b"), Xml(kDocLost), Date(1.6e12, 0), NoteLost(9, "new")}), 5),
       State(Strict({Note(3, "a"), Note(7, "b"), Xml(kDoc), Date(1.6e12, -120), NoteLost(9, "new")}), 5)},
      {"an array as the emulator writes it",
       State(notes, 4), State(Ecma({{"0", NoteLost(3, "a")}, {"1", NoteLost(7, "changed")}, {"2", Xml(kDocLost)}, {"3", Date(1.6e12, 0)}}), 4),
       State(Ecma({{"0", Note(3, "a")}, {"1", NoteLost(7, "changed")}, {"2", Xml(kDoc)}, {"3", Date(1.6e12, -120)}}), 4)},
      {"an array that shrank", State(notes, 4), State(Strict({NoteLost(3, "a")}), 1), State(Strict({Note(3, "a")}), 1)},
      // Matched by place: a note put first is not given the class of the one that was there.
      {"an item put in front", Strict({Note(3, "a")}), Strict({NoteLost(1, "new"), NoteLost(3, "a")}),
       Strict({NoteLost(1, "new"), NoteLost(3, "a")})},
      {"members by name, in the engine's order", Obj({{"d", Date(5, 60)}, {"n", Note(3, "a")}, {"c", Num(1)}}),
       Obj({{"c", Num(2)}, {"n", NoteLost(3, "a")}, {"d", Date(5, 0)}}),
       Obj({{"c", Num(2)}, {"n", Note(3, "a")}, {"d", Date(5, 60)}})},
      // A changed typed object takes the engine's form, its unchanged members keep theirs.
      {"inside a changed typed object", Typed("pwv.State", {{"d", Date(5, 60)}, {"c", Num(1)}}),
       Obj({{"d", Date(5, 0)}, {"c", Num(2)}}), Obj({{"d", Date(5, 60)}, {"c", Num(2)}})},
      {"inside a changed ECMA array", ecma, Ecma({{"0", NoteLost(3, "a")}, {"1", Date(5, 0)}, {"2", Num(1)}}),
       Ecma({{"0", Note(3, "a")}, {"1", Date(5, 60)}, {"2", Num(1)}})},
      {"an unchanged ECMA array keeps its count", Obj({{"a", ecma}, {"c", Num(1)}}), Obj({{"a", ecmaLost}, {"c", Num(2)}}),
       Obj({{"a", ecma}, {"c", Num(2)}})},
      {"a typed object replaced by another", Obj({{"n", Note(3, "a")}}), Obj({{"n", Obj({{"other", Num(1)}})}}),
       Obj({{"n", Obj({{"other", Num(1)}})}})},
      {"a note replaced by a number", Obj({{"n", Note(3, "a")}}), Obj({{"n", Num(3)}}), Obj({{"n", Num(3)}})},
  };
  for (const auto& c : cases) {
    const SolFile stored = File("BOOK1_s", {{"state", c.stored}, {"doc", Xml(kDoc)}});
    const SolFile engine = File("BOOK1_s", {{"state", c.engine}, {"doc", Xml(kDocLost)}});
    const SolFile kept = KeepStoredForms(stored, engine);
    EXPECT_EQ(WriteSol(kept), WriteSol(File("BOOK1_s", {{"state", c.expected}, {"doc", Xml(kDoc)}}))) << c.what;
    EXPECT_TRUE(SameValues(kept, engine, true)) << c.what;
  }
}

TEST(KeepStoredFormsTest, NestedFormsAndReferences) {
  const AmfValue shared = Obj({{"k", Num(1)}});
  // Complex values numbered: "b" names the inner note under both files' numbering, so the note
  // keeps its class name.
  const SolFile stored = File("BOOK1_r", {{"s", Obj({{"n", Typed("C", {{"k", Num(1)}})}, {"c", Num(1)}})}, {"b", Ref(1)}});
  const SolFile engine = File("BOOK1_r", {{"s", Obj({{"n", shared}, {"c", Num(2)}})}, {"b", Ref(1)}});
  EXPECT_EQ(WriteSol(KeepStoredForms(stored, engine)),
            WriteSol(File("BOOK1_r", {{"s", Obj({{"n", Typed("C", {{"k", Num(1)}})}, {"c", Num(2)}})}, {"b", Ref(1)}})));
  // The stored object inlined its note twice, the engine wrote the second as a reference and then
  // one to a later object: the inlined copy would shift that later reference, so the engine's
  // reference stays, while the note before it keeps its form.
  const SolFile stored2 = File("BOOK1_r", {{"s", Obj({{"x", Typed("C", {{"k", Num(1)}})}, {"y", Typed("C", {{"k", Num(1)}})}})},
                                           {"z", Obj({{"k", Num(5)}})}});
  const SolFile engine2 = File("BOOK1_r", {{"s", Obj({{"x", shared}, {"y", Ref(1)}})}, {"z", Obj({{"k", Num(6)}})}, {"w", Ref(2)}});
  const SolFile kept2 = KeepStoredForms(stored2, engine2);
  EXPECT_EQ(WriteSol(kept2), WriteSol(File("BOOK1_r", {{"s", Obj({{"x", Typed("C", {{"k", Num(1)}})}, {"y", Ref(1)}})},
                                                       {"z", Obj({{"k", Num(6)}})}, {"w", Ref(2)}})));
  EXPECT_TRUE(SameValues(kept2, engine2, true));
}

// The player numbers every value in its stored files. Here only that numbering resolves the
// engine's file, and the stored form of "t" (a reference to the text before it) would take a
// value out of that numbering, so that "r" would name the object's member instead of the object.
TEST(KeepStoredFormsTest, ReferencesNumberingEveryValue) {
  const SolFile stored = File("BOOK1_r", {{"s", Text("hello")}, {"t", Ref(0)}, {"c", Num(3)},
                                          {"o", Typed("C", {{"k", Num(1)}})}, {"r", Ref(2)}});
  const SolFile engine = File("BOOK1_r", {{"s", Text("hello")}, {"t", Text("hello")}, {"c", Num(4)},
                                          {"o", Obj({{"k", Num(1)}})}, {"r", Ref(3)}});
  const SolFile kept = KeepStoredForms(stored, engine);
  EXPECT_EQ(WriteSol(kept), WriteSol(File("BOOK1_r", {{"s", Text("hello")}, {"t", Text("hello")}, {"c", Num(4)},
                                                      {"o", Typed("C", {{"k", Num(1)}})}, {"r", Ref(3)}})));
  EXPECT_TRUE(SameValues(kept, engine, true));
}

}  // namespace
