// The simulated CompareStringA: the byte order of the texts, lower-cased in code page 1252 when
// the case is ignored.
#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace {

TEST(SimCompareStringA, ByteOrderOfTheTextsWithOrWithoutCase) {
  using namespace platform;
  struct Case {
    std::string a, b;
    DWORD flags;
    int expected;
  };
  const Case cases[] = {
      {"localhost", "LocalHost", NORM_IGNORECASE, CSTR_EQUAL},
      {"localhost", "LocalHost", 0, CSTR_GREATER_THAN},
      {"", "", NORM_IGNORECASE, CSTR_EQUAL},
      {"ab", "abc", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"abc", "AB", NORM_IGNORECASE, CSTR_GREATER_THAN},
      {"a", "B", NORM_IGNORECASE, CSTR_LESS_THAN},
      {"a", "B", 0, CSTR_GREATER_THAN},
      {"\xC9t\xC9", "\xE9t\xE9", NORM_IGNORECASE, CSTR_EQUAL},  // accented capitals of code page 1252
      {"\x8A", "\x9A", NORM_IGNORECASE, CSTR_EQUAL},
      {"\x9F", "\xFF", NORM_IGNORECASE, CSTR_EQUAL},
      {"z", "\x80", NORM_IGNORECASE, CSTR_LESS_THAN},  // bytes above 0x7F sort after ASCII
      {std::string("a\0b", 3), std::string("a\0c", 3), 0, CSTR_LESS_THAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " / " + c.b);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, c.flags, c.a, c.b), c.expected);
    const int mirrored = c.expected == CSTR_EQUAL ? CSTR_EQUAL : CSTR_LESS_THAN + CSTR_GREATER_THAN - c.expected;
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, c.flags, c.b, c.a), mirrored);
  }
}

}  // namespace
