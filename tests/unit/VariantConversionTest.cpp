// The standard VARIANT conversions: the same table against the simulated platform and, under
// Wine, against the system's VariantChangeType, so that the simulation keeps to the real thing.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "platform/Browser.h"

namespace {

using platform::Variant;

// One row gives the outcome of both conversions; where intOk or textOk is false the paired value
// is unused and the conversion must throw EVariantError.
struct Case {
  const char* name;
  Variant value;
  bool intOk;
  std::int32_t asInt;
  bool textOk;
  std::u16string asText;
};

// ToInt32 rounds half to even (2.5 to 2, 7.5 to 8, 6.5 to 6), accepts blanks around digits while
// ToText keeps them, maps true to -1, and fails for letters, empty text, Null and anything outside
// 32 bits such as 3e9, which still prints as text.
TEST(VariantConversion, ToInt32AndToText) {
  const Case cases[] = {
      {"empty", Variant(), true, 0, true, u""},
      {"int 7", Variant::FromInt32(7), true, 7, true, u"7"},
      {"int min", Variant::FromInt32(INT32_MIN), true, INT32_MIN, true, u"-2147483648"},
      {"text 7", Variant::FromText(u"7"), true, 7, true, u"7"},
      {"text -12", Variant::FromText(u"-12"), true, -12, true, u"-12"},
      {"text with blanks", Variant::FromText(u" 7 "), true, 7, true, u" 7 "},
      {"text 2.5 rounds to even", Variant::FromText(u"2.5"), true, 2, true, u"2.5"},
      {"letters", Variant::FromText(u"abc"), false, 0, true, u"abc"},
      {"empty text", Variant::FromText(u""), false, 0, true, u""},
      {"digits then letters", Variant::FromText(u"7a"), false, 0, true, u"7a"},
      {"too large", Variant::FromText(u"99999999999"), false, 0, true, u"99999999999"},
      {"double 7.5", Variant::FromDouble(7.5), true, 8, true, u"7.5"},
      {"double 6.5", Variant::FromDouble(6.5), true, 6, true, u"6.5"},
      {"double -0.25", Variant::FromDouble(-0.25), true, 0, true, u"-0.25"},
      {"double 3e9", Variant::FromDouble(3e9), false, 0, true, u"3000000000"},
      {"largest double", Variant::FromDouble(-DBL_MAX), false, 0, true, u"-1.79769313486232E+308"},
      {"true", Variant::FromBool(true), true, -1, true, u"-1"},
      {"false", Variant::FromBool(false), true, 0, true, u"0"},
      {"null", Variant::Null(), false, 0, false, u""},
      {"unicode text", Variant::FromText(u"\u4e2d\u00e9"), false, 0, true, u"\u4e2d\u00e9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.intOk) {
      EXPECT_EQ(c.value.ToInt32(), c.asInt);
    } else {
      EXPECT_THROW(c.value.ToInt32(), platform::EVariantError);
    }
    if (c.textOk) {
      EXPECT_EQ(c.value.ToText(), c.asText);
    } else {
      EXPECT_THROW(c.value.ToText(), platform::EVariantError);
    }
  }
}

TEST(VariantConversion, ErrorTexts) {
  // Runs the call and returns the text of the EVariantError it throws, or "no error", so a missing
  // throw shows as a mismatched string; other exception types pass through.
  const auto message = [](auto&& call) -> std::string {
    try {
      call();
    } catch (const platform::EVariantError& e) {
      return e.what();
    }
    return "no error";
  };
  // The texts name the source and target types, overflow has its own wording, and reading a member
  // of a non-object gives "Invalid variant operation".
  EXPECT_EQ(message([] { Variant::FromText(u"x").ToInt32(); }),
            "Could not convert variant of type (OleStr) into type (Integer)");
  EXPECT_EQ(message([] { Variant::Null().ToInt32(); }),
            "Could not convert variant of type (Null) into type (Integer)");
  EXPECT_EQ(message([] { Variant::Null().ToText(); }),
            "Could not convert variant of type (Null) into type (String)");
  EXPECT_EQ(message([] { Variant::FromDouble(-3e9).ToInt32(); }),
            "Overflow while converting variant of type (Double) into type (Integer)");
  EXPECT_EQ(message([] { Variant::FromText(u"1").ReadMember(u"x"); }), "Invalid variant operation");
}

// A copy keeps its own value when the source is reassigned, and a moved-from variant can be
// assigned again.
TEST(VariantConversion, CopiesAreIndependent) {
  Variant a = Variant::FromText(u"one");
  const Variant b = a;
  a = Variant::FromInt32(2);
  EXPECT_EQ(b.ToText(), u"one");
  EXPECT_EQ(a.ToText(), u"2");
  Variant c = std::move(a);
  EXPECT_EQ(c.ToInt32(), 2);
  a = b;
  EXPECT_EQ(a.ToText(), u"one");
  EXPECT_TRUE(Variant().IsEmpty());
  // Only a default Variant is empty; an empty text is not.
  EXPECT_FALSE(Variant::FromText(u"").IsEmpty());
  EXPECT_TRUE(Variant::Null().IsNull());
}

}  // namespace
