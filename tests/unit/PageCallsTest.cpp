// The statements the launcher runs in the page, and the texts put into them.
#include <gtest/gtest.h>

#include <string>

#include "bridge/PageCalls.h"

namespace {

// Each row pairs a raw text with the body it must take inside a quoted script literal: a quote, an
// apostrophe or a backslash gets a backslash before it, CR and LF become \r and \n, a tab and the
// other codes below 0x20 become \x and two upper-case hex digits, and bytes from 0x7F up pass
// unchanged.
TEST(PageCalls, TextsAreEscapedAsStringLiteralBodies) {
  struct Case {
    const char* name;
    std::string text;
    std::string escaped;
  };
  const Case cases[] = {
      {"plain", "import-1", "import-1"},
      {"empty", "", ""},
      {"blanks and punctuation", "a b/c;d(e)%20", "a b/c;d(e)%20"},
      {"ANSI letters", "Caf\xE9 \x80", "Caf\xE9 \x80"},
      {"quotation mark", "say \"hi\"", "say \\\"hi\\\""},
      {"apostrophe", "it's", "it\\'s"},
      {"backslash", "C:\\Books\\", "C:\\\\Books\\\\"},
      {"CR and LF", "a\r\nb", "a\\r\\nb"},
      {"tab", "a\tb", "a\\x09b"},
      {"other control characters", std::string("a\x01\x1F", 3) + std::string(1, '\0') + "z",
       "a\\x01\\x1F\\x00z"},
      {"DEL is no control character here", "a\x7F", "a\x7F"},
  };
  for (const auto& c : cases) {
    // All rows share the one EXPECT below, so the trace names the row that failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.escaped, ScriptStringText(c.text));
  }
}

TEST(PageCalls, Statements) {
  // The page number is written as a bare integer, so a negative one keeps its sign: -1 gives
  // flipToPage(-1).
  EXPECT_EQ("flipToPage(12)", FlipToPageStatement(12));
  EXPECT_EQ("flipToPage(-1)", FlipToPageStatement(-1));
  // The key code and the flag go as one quoted text joined by "|", with the flag written as 1 or
  // 0: 67 with true gives "67|1".
  EXPECT_EQ("handleKeyboard(\"67|1\")", HandleKeyboardStatement(67, true));
  EXPECT_EQ("handleKeyboard(\"27|0\")", HandleKeyboardStatement(27, false));
  EXPECT_EQ("requireTakeAction(0, \"0\", 0, \"0\", \"0\")", RequireTakeActionStatement());
  // Texts without special characters give the statement byte for byte as it always was.
  EXPECT_EQ("onResponseActionConfirmed(\"import-1\", \"true\", \"photo.jpg\", 0, 0)",
            ActionConfirmedStatement("import-1", true, "photo.jpg"));
  EXPECT_EQ("onResponseActionConfirmed(\"import-1\", \"false\", \"\", 0, 0)",
            ActionConfirmedStatement("import-1", false, ""));
  // Both texts pass through the escaping tested above: a"b becomes a\"b and x\y becomes x\\y
  // inside the quotes, while the flag is the quoted word true or false.
  EXPECT_EQ("onResponseActionConfirmed(\"a\\\"b\", \"true\", \"x\\\\y\", 0, 0)",
            ActionConfirmedStatement("a\"b", true, "x\\y"));
}

}  // namespace
