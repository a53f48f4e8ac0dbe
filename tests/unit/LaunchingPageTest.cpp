/*
 * Checks how a launching page is read: ReadPageTitle takes the title from the page's first eleven
 * lines, ReadPageVariable takes a quoted assignment value, and ReadLaunchingPageParams combines
 * both to fill a TLaunchingPageParams and work out the book files folder. Each test walks a table
 * of cases and streams a short description into every failed expectation. Page wraps given
 * assignments in a complete page whose title sits within the searched lines. ProgramFolder
 * computes the expected folder prefix separately, so folder results can be compared without
 * reusing the code under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/LaunchingPage.h"
#include "platform/Text.h"

using namespace std::string_literals;

namespace {

std::string Lines(int count, const std::string& lineBreak) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "<p>line</p>" + lineBreak;
  return out;
}

// The title is UTF-16, as ReadPageTitle returns it. "what" names the case in failure output.
struct TitleCase {
  const char* what;
  std::string page;
  std::u16string title;
};

TEST(PageTitle, Cases) {
  const TitleCase cases[] = {
      {"plain", "<html>\n<head>\n<title>My Book</title>\n</head>", u"My Book"},
      {"inside other markup", "  <head><meta charset=\"utf-8\"><title>Book</title></head>", u"Book"},
      {"blanks kept", "<title>  Two  Words </title>", u"  Two  Words "},
      {"no title in three lines", "<html>\n<head>\n</head>", u""},
      {"empty page", "", u""},
      {"line 11 is searched", Lines(10, "\n") + "<title>Eleven</title>", u"Eleven"},
      {"line 12 is not", Lines(11, "\n") + "<title>Twelve</title>", u""},
      {"capitals", "<TITLE>Loud</TITLE>", u"Loud"},
      {"mixed case tags", "<TiTlE>Mixed</tItLe>", u"Mixed"},
      {"quot entity in any case", "<title>&quot;A&QUOT; &Quot;B&qUoT;</title>", u"\"A\" \"B\""},
      {"other entities stay", "<title>Q&amp;A &lt;1&gt; &#34; &amp;quot; &quot</title>",
       u"Q&amp;A &lt;1&gt; &#34; &amp;quot; &quot"},
      {"closing tag on the next line", "<title>Split\n</title>\n", u""},
      {"closing tag before opening tag ends the search",
       "<p></title><title>x\n<title>Later</title>", u""},
      {"empty title ends the search", "<title></title>\n<title>Second</title>", u""},
      {"first pair on the line", "<title>A</title><title>B</title>", u"A"},
      {"utf-8 to utf-16", "<title>Caf\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80</title>",
       u"Caf\u00e9 \u4e2d\u6587 \U0001F600"},
      {"NUL in the first line", "<title>A\0B</title>\n<title>C</title>"s, u""},
      {"NUL before the title line", "<html>\0\n<title>C</title>"s, u""},
      {"NUL after the title", "<title>A</title>\0junk"s, u"A"},
      {"CR LF is one break", Lines(10, "\r\n") + "<title>CRLF</title>\r\n", u"CRLF"},
      {"lone CR is a break", Lines(10, "\r") + "<title>CR</title>", u"CR"},
      {"lone CR counts a line", Lines(11, "\r") + "<title>CR</title>", u""},
      {"LF CR is two breaks", Lines(5, "\n\r") + "<title>LFCR</title>", u"LFCR"},
      {"LF CR pushes past line 11", Lines(6, "\n\r") + "<title>LFCR</title>", u""},
      {"CR splits the tags", "<title>A\rB</title>", u""},
      {"final break adds nothing", Lines(10, "\r\n") + "<title>Last</title>\r\n", u"Last"},
  };
  // Streaming c.what identifies which table row failed.
  for (const auto& c : cases) EXPECT_EQ(ReadPageTitle(c.page), c.title) << c.what;
}

struct VariableCase {
  const char* what;
  std::string page;
  std::string value;
};

// The compact form is passed first and the spaced form second. The value is read after the spaced
// form, so "compact form only" finds nothing.
std::string ReadUrlOfMain(const std::string& page) {
  return ReadPageVariable(page, "urlOfMain=\"", "urlOfMain = \"");
}

TEST(PageVariable, SpacingAndValueEnd) {
  // The value runs from just after the spaced form up to the next quote, CR, LF, NUL or end of
  // text. A backslash does not escape. The first match anywhere in the text wins, even inside a
  // longer name or a comment. An empty first value is returned as empty, not skipped.
  const VariableCase cases[] = {
      {"spaced form", "var urlOfMain = \"files/main.html\";", "files/main.html"},
      {"absent", "<html></html>", ""},
      {"compact form only", "var urlOfMain=\"main.html\";", ""},
      {"blank left only", "urlOfMain =\"main.html\"", ""},
      {"blank right only", "urlOfMain= \"main.html\"", ""},
      {"two blanks", "urlOfMain  =  \"main.html\"", ""},
      {"tabs", "urlOfMain\t=\t\"main.html\"", ""},
      {"other spacing, then spaced later", "urlOfMain=\"a\"\nurlOfMain =\"b\"\nurlOfMain = \"c\"", "c"},
      {"case-sensitive", "var urlofmain = \"main.html\"", ""},
      {"empty value", "urlOfMain = \"\";\nurlOfMain = \"later\"", ""},
      {"missing closing quote", "urlOfMain = \"main.html; // the main file\nx", "main.html; // the main file"},
      {"missing closing quote at end of text", "urlOfMain = \"main.html", "main.html"},
      {"backslash does not escape", "urlOfMain = \"a\\\"b\"", "a\\"},
      {"two lines: earlier wins", "urlOfMain = \"first\"\nurlOfMain = \"second\"", "first"},
      {"one line twice: first wins", "urlOfMain = \"a\"; urlOfMain = \"b\"", "a"},
      {"longer name matches", "var myurlOfMain = \"sub.html\"", "sub.html"},
      {"commented-out line matches", "// urlOfMain = \"old.html\"\nurlOfMain = \"new.html\"", "old.html"},
      {"ends at CR LF", "urlOfMain = \"abc\r\n\"", "abc"},
      {"ends at lone CR", "urlOfMain = \"abc\rdef\"", "abc"},
      {"ends at lone LF", "urlOfMain = \"abc\ndef\"", "abc"},
      {"line after CR", "x\rurlOfMain = \"after-cr\"", "after-cr"},
      {"bytes as they stand", "urlOfMain = \"caf\xC3\xA9 &amp; %20.html\"", "caf\xC3\xA9 &amp; %20.html"},
      {"NUL ends the text", "x\0\nurlOfMain = \"hidden\""s, ""},
      {"NUL ends the value", "urlOfMain = \"ab\0cd\""s, "ab"},
      {"NUL inside the form", "urlOf\0Main = \"x\""s, ""},
      {"leading indentation", "\t\t  urlOfMain = \"indented\"  ", "indented"},
  };
  // Every case goes through the same compact and spaced forms for urlOfMain.
  for (const auto& c : cases) EXPECT_EQ(ReadUrlOfMain(c.page), c.value) << c.what;
}

// The compact form is looked for in the line with its blanks removed and then trimmed; the two
// forms are given separately, so a line may hold one without the other.
TEST(PageVariable, CompactFormIsTestedOnTheLineWithoutBlanks) {
  struct Case {
    const char* what;
    std::string page;
    std::string compact;
    std::string spaced;
    std::string value;
  };
  // Worked case: "a b = \"v\"" has its blanks removed, giving `ab="v"`, which holds `ab="`; the
  // raw line holds `b = "`, so the value is v. A tab survives removal, so `a\tb="v"` lacks `ab="`.
  // Trimming removes the leading tab, so `\tv="` is never found.
  const Case cases[] = {
      {"spaced without compact", "y = \"1\"", "x=\"", "y = \"", ""},
      {"a later line holds both", "y = \"1\"\nx=\"\";y = \"2\"", "x=\"", "y = \"", "2"},
      {"blanks inside the name are removed", "a b = \"v\"", "ab=\"", "b = \"", "v"},
      {"tabs are not removed", "a\tb = \"v\"", "ab=\"", "b = \"", ""},
      {"trimmed: leading tab is gone", "\tv = \"1\"", "\tv=\"", "v = \"", ""},
      {"inner tab remains", "x\tv = \"1\"", "\tv=\"", "v = \"", "1"},
      {"trimmed: trailing control char is gone", "v = \"1\" \x01", "\"1\"\x01", "v = \"", ""},
      {"blank in compact form never matches", "v = \"1\"", "v =\"", "v = \"", ""},
      {"empty forms find nothing", "v = \"1\"", "", "", ""},
  };
  // Both forms are taken from the case, not fixed to urlOfMain.
  for (const auto& c : cases)
    EXPECT_EQ(ReadPageVariable(c.page, c.compact, c.spaced), c.value) << c.what;
}

// The program's own folder, worked out independently of the code under test.
std::string ProgramFolder() {
  const std::string path = platform::GetModuleFileNameA();
  // Splits at the last backslash or drive colon. The separator is kept so relative names can be
  // appended directly, and a path with neither gives an empty folder.
  const size_t sep = path.find_last_of("\\:");
  return sep == std::string::npos ? std::string() : path.substr(0, sep + 1);
}

std::string Page(const std::string& assignments) {
  return "<html>\r\n<head>\r\n<title>The Book &quot;One&quot;</title>\r\n<script>\r\n" + assignments +
         "</script>\r\n</head>\r\n</html>\r\n";
}

TEST(LaunchingPageParams, FillsEveryField) {
  // BookId is set beforehand to show that reading the page leaves it untouched.
  TLaunchingPageParams params;
  params.BookId = "kept";
  const std::string page = Page(
      "var urlOfFlipBook = \"book.xml\";\r\n"
      "var urlOfMain = \"files/main.html\";\r\n"
      "var urlOfAdditionalControl = \"\";\r\n"
      "var flatstructure = \"\";\r\n"
      "var useFullScreen = \"1\";\r\n");
  ASSERT_TRUE(ReadLaunchingPageParams(page, params));
  EXPECT_EQ(params.BookId, "kept");
  EXPECT_EQ(params.Title, u"The Book \"One\"");
  EXPECT_EQ(params.UrlOfFlipBook, "book.xml");
  EXPECT_EQ(params.UrlOfMain, "files/main.html");
  EXPECT_EQ(params.UrlOfAdditionalControl, "");
  EXPECT_EQ(params.FlatStructure, "");
  EXPECT_TRUE(params.UseFullScreen);
  // With no additional control, the folder is the program folder plus the descriptor name without
  // its extension plus "_opf_files\\".
  EXPECT_EQ(params.BookFilesDir, ProgramFolder() + "book_opf_files\\");
}

TEST(LaunchingPageParams, AssignmentsInAnyOrderAndOnOneLine) {
  TLaunchingPageParams params;
  // Several semicolon-separated assignments share one LF-ended line, in an order different from
  // the field order.
  const std::string page = Page(
      "var useFullScreen = \"1\"; var flatstructure = \"1\";\n"
      "var urlOfAdditionalControl = \"ctrl/a.swf\"; var urlOfMain = \"m.html\"; var urlOfFlipBook = \"b.xml\";\n");
  ASSERT_TRUE(ReadLaunchingPageParams(page, params));
  EXPECT_EQ(params.UrlOfFlipBook, "b.xml");
  EXPECT_EQ(params.UrlOfMain, "m.html");
  EXPECT_EQ(params.UrlOfAdditionalControl, "ctrl/a.swf");
  EXPECT_EQ(params.FlatStructure, "1");
  EXPECT_TRUE(params.UseFullScreen);
}

TEST(LaunchingPageParams, BookFilesFolder) {
  struct Case {
    const char* what;
    std::string flipBook;
    std::string additionalControl;
    std::string flatStructure;
    std::string relative;
  };
  // Without a control, only a backslash ends the descriptor's folder part, so "data/book.xml"
  // keeps "data/". With a control, its trimmed folder is used with slashes turned to backslashes;
  // for example, " files/sub/ctrl.swf " gives "files\\sub\\". Any non-empty flatstructure, even
  // "0", drops the relative part. flatstructure has no effect without a control.
  const Case cases[] = {
      {"from the descriptor's name", "book.xml", "", "", "book_opf_files\\"},
      {"slash is not a separator", "data/book.xml", "", "", "data/book_opf_files\\"},
      {"backslash is", "data\\book.xml", "", "", "book_opf_files\\"},
      {"descriptor without extension", "book", "", "", "book_opf_files\\"},
      {"flat structure ignored without control", "book.xml", "", "1", "book_opf_files\\"},
      {"folder of the control", "book.xml", "files/ctrl.swf", "", "files\\"},
      {"control path trimmed", "book.xml", " files/sub/ctrl.swf ", "", "files\\sub\\"},
      {"control without folder", "book.xml", "ctrl.swf", "", ""},
      {"flat structure set", "book.xml", "files/ctrl.swf", "1", ""},
      {"flat structure 0 counts as set", "book.xml", "files/ctrl.swf", "0", ""},
  };
  for (const auto& c : cases) {
    TLaunchingPageParams params;
    // Each assignment gets its own LF-ended line in spaced form.
    const std::string page = Page("urlOfFlipBook = \"" + c.flipBook + "\"\nurlOfMain = \"main.html\"\n" +
                                  "urlOfAdditionalControl = \"" + c.additionalControl + "\"\n" +
                                  "flatstructure = \"" + c.flatStructure + "\"\n");
    ASSERT_TRUE(ReadLaunchingPageParams(page, params)) << c.what;
    EXPECT_EQ(params.BookFilesDir, ProgramFolder() + c.relative) << c.what;
  }
}

TEST(LaunchingPageParams, UseFullScreenOnlyForOne) {
  // Only the exact text "1" turns full screen on; surrounding blanks or other truthy spellings do
  // not.
  const std::pair<std::string, bool> cases[] = {
      {"1", true}, {"true", false}, {"01", false}, {"1 ", false}, {"", false}, {"0", false},
  };
  for (const auto& [value, expected] : cases) {
    TLaunchingPageParams params;
    // Starting from the opposite value proves the field is written in both directions.
    params.UseFullScreen = !expected;
    // The return value is ignored because the required URLs are missing and the call returns
    // false, yet the flag is still set.
    ReadLaunchingPageParams(Page("useFullScreen = \"" + value + "\"\n"), params);
    EXPECT_EQ(params.UseFullScreen, expected) << value;
  }
}

TEST(LaunchingPageParams, MissingRequiredVariable) {
  // Each page lacks a usable urlOfFlipBook or urlOfMain: one is in compact form, one is missing,
  // one is empty, and one page sits behind a leading NUL that ends the text.
  const std::string pages[] = {
      Page("urlOfFlipBook = \"book.xml\"\nurlOfMain=\"main.html\"\n"),  // compact form only
      Page("urlOfMain = \"main.html\"\n"),
      Page("urlOfFlipBook = \"\"\nurlOfMain = \"main.html\"\n"),
      "\0"s + Page("urlOfFlipBook = \"book.xml\"\nurlOfMain = \"main.html\"\n"),
  };
  for (const auto& page : pages) {
    TLaunchingPageParams params;
    params.BookFilesDir = "before";
    params.BookId = "id";
    EXPECT_FALSE(ReadLaunchingPageParams(page, params));
    // On failure, the derived folder and BookId keep their earlier values.
    EXPECT_EQ(params.BookFilesDir, "before");
    EXPECT_EQ(params.BookId, "id");
  }
  // What was found is still filled in.
  TLaunchingPageParams params;
  EXPECT_FALSE(ReadLaunchingPageParams(
      Page("urlOfFlipBook = \"book.xml\"\nflatstructure = \"x\"\nuseFullScreen = \"1\"\n"), params));
  EXPECT_EQ(params.Title, u"The Book \"One\"");
  EXPECT_EQ(params.UrlOfFlipBook, "book.xml");
  EXPECT_EQ(params.UrlOfMain, "");
  EXPECT_EQ(params.FlatStructure, "x");
  EXPECT_TRUE(params.UseFullScreen);
}

}  // namespace
