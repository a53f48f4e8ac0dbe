/*
 * Checks the text conversions between UTF-8, UTF-16 and the ANSI code page, and the ASCII test
 * applied to paths. The UTF-8 and UTF-16 conversions end at the first NUL, while both ANSI
 * narrowings keep an embedded NUL. The narrowing with best fit and the one without are compared
 * row by row.
 */
#include <gtest/gtest.h>

#include "config/Unicode.h"

TEST(Unicode, Utf8ToWideStopsAtFirstNull) {
  EXPECT_EQ(Utf8ToWide(""), u"");
  EXPECT_EQ(Utf8ToWide("abc"), u"abc");
  // The embedded NUL ends the conversion, so "ab\0cd" yields only "ab".
  EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), u"ab");
  EXPECT_EQ(Utf8ToWide("\xC3\xA9t\xC3\xA9"), u"\u00e9t\u00e9");
  // A four-byte UTF-8 sequence becomes a UTF-16 surrogate pair.
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), u"\U0001F600");
}

TEST(Unicode, WideToUtf8) {
  EXPECT_EQ(WideToUtf8(u""), "");
  EXPECT_EQ(WideToUtf8(u"\u00e9t\u00e9"), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(WideToUtf8(u"\u4e2d\u6587"), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(WideToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(WideToUtf8(std::u16string(u"ab\0c", 4)), "ab");
}

TEST(Unicode, IsAsciiText) {
  struct Case { std::u16string text; bool ascii; };
  const Case cases[] = {
      {u"", false}, {u"a", true}, {u"C:\\x\\y.txt", true},
      {std::u16string(1, char16_t(126)), true}, {std::u16string(1, char16_t(127)), false},
      {u"caf\u00e9", false}, {std::u16string(1, u'\0'), true},
  };
  // True only for non-empty text whose every unit is below 127: "" is false, 126 true, 127 false,
  // and a lone NUL counts as ASCII.
  for (const auto& c : cases) EXPECT_EQ(IsAsciiText(c.text), c.ascii);
}

TEST(Unicode, AnsiRoundTrip) {
  EXPECT_EQ(AnsiToWide("caf\xE9"), u"caf\u00e9");
  // 0x80 maps to the euro sign, which holds for code page 1252 as the ANSI page.
  EXPECT_EQ(AnsiToWide("\x80"), u"\u20ac");
  EXPECT_EQ(WideToAnsi(u"caf\u00e9 \u20ac"), "caf\xE9 \x80");
  EXPECT_EQ(WideToAnsi(u""), "");
}

// Windows' best fit for code page 1252 turns full-width forms into their ASCII look-alikes; the
// no-best-fit narrowing puts the default character there instead. Both are the system's own.
TEST(Unicode, NarrowingWithAndWithoutBestFit) {
  struct Case {
    const char* name;
    std::u16string wide;
    std::string bestFit, exact;
  };
  const Case cases[] = {
      {"full-width backslash", u"\uFF3C", "\\", "?"},
      {"full-width full stop", u"\uFF0E", ".", "?"},
      {"full-width slash", u"\uFF0F", "/", "?"},
      {"full-width colon", u"\uFF1A", ":", "?"},
      {"full-width letter", u"\uFF21", "A", "?"},
      {"in a name", u"a\uFF0E\uFF0E\uFF3Cb", "a..\\b", "a???b"},
      {"code page characters stay", u"caf\u00e9 \u20ac", "caf\xE9 \x80", "caf\xE9 \x80"},
      {"no look-alike", u"\u4e2d", "?", "?"},
      {"a NUL stays", std::u16string(u"a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // Both narrowings run on every row; they differ only where a look-alike exists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WideToAnsi(c.wide), c.bestFit);
    EXPECT_EQ(WideToAnsiNoBestFit(c.wide), c.exact);
  }
}
