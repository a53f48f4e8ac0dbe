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

TEST(SameValuesTest, TheEmulatorsThreeLossesAndNothingElse) {
  const LossCase cases[] = {
      {"typed object made plain", kNote, kNoteLost, true, false},
      {"typed object inside an array", Strict({kNote}), Strict({kNoteLost}), true, false},
      {"xml declaration dropped", Xml("<?xml version=\"1.0\"?>\n<n p=\"1\"/>"), Xml("<n p=\"1\"/>"), true, false},
      {"date zone made 0", Date(1.6e12, -120), Date(1.6e12, 0), true, false},
      {"identical", kNote, kNote, true, true},
      {"string as long string", Text("a"), Text("a", AmfType::LongString), true, true},
      {"any NaN", Num(std::nan("1")), Num(-std::nan("2")), true, true},
      {"class name changed", kNote, Typed("com.example.Other", {{"page", Num(12)}, {"text", Text("margin")}}), false, false},
      {"plain made typed", kNoteLost, kNote, false, false},
      {"property changed", kNote, Obj({{"page", Num(13)}, {"text", Text("margin")}}), false, false},
      {"property added", kNote, Obj({{"page", Num(12)}, {"text", Text("margin")}, {"x", Num(0)}}), false, false},
      {"xml text changed", Xml("<?xml version=\"1.0\"?><n/>"), Xml("<m/>"), false, false},
      {"xml stylesheet instruction dropped", Xml("<?xml-stylesheet href=\"a\"?><n/>"), Xml("<n/>"), false, false},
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

TEST(LossyFormTest, AppliesTheThreeLossesEverywhere) {
  const SolFile file = File("BOOK1_n", {{"o", Obj({{"note", kNote}, {"when", Date(5, 60)}})},
                                        {"x", Xml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>")}});
  const SolFile lossy = LossyForm(file);
  EXPECT_EQ(WriteSol(lossy),
            WriteSol(File("BOOK1_n", {{"o", Obj({{"note", kNoteLost}, {"when", Date(5, 0)}})}, {"x", Xml("<a/>")}})));
  EXPECT_TRUE(SameValues(file, lossy, true));
}

TEST(KeepStoredFormsTest, UnchangedEntriesKeepTheirFormChangedOnesTakeTheEngines) {
  const SolFile stored = File("BOOK1_n", {{"note", kNote}, {"count", Num(3)},
                                          {"x", Xml("<?xml version=\"1.0\"?><a/>")}, {"d", Date(9, -60)}});
  const SolFile engine = File("BOOK1_n", {{"note", kNoteLost}, {"count", Num(4)}, {"x", Xml("<a/>")}, {"d", Date(9, 0)},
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

}  // namespace
