// The stand-in browser's reading of a page (tests/fixtures/standin-browser): what its window
// shows of the page, and which scripts it runs.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/standin-browser/PageMarkup.h"

void PrintTo(const PageButton& button, std::ostream* out) {
  *out << "{" << ::testing::PrintToString(button.label) << ", " << ::testing::PrintToString(button.onclick) << "}";
}

namespace {

struct ViewCase {
  const char* what;
  std::u16string page;
  std::u16string title;
  std::vector<PageButton> buttons;
};

const ViewCase kViewCases[] = {
    {"no buttons", u"<html><head><title>Only text</title></head><body><p>Hello</p></body></html>", u"Only text", {}},
    {"nested markup inside a button",
     u"<button onclick=\"go(1)\"><b>N</b>ext <img src=\"n.png\" alt=\"\">page<br>&rarr;</button>", u"",
     {{u"Next page \u2192", u"go(1)"}}},
    {"a button without onclick", u"<button>Plain</button><button onclick=\"f()\">Live</button>", u"",
     {{u"Plain", u""}, {u"Live", u"f()"}}},
    {"page order, any letter case, both kinds of quotes",
     u"<BUTTON ONCLICK='a()'>A</BUTTON>\n<p>text</p>\n<Button onClick=\"b('x')\">B</Button>", u"",
     {{u"A", u"a()"}, {u"B", u"b('x')"}}},
    {"entities in the label and in the code",
     u"<button onclick=\"say(&quot;a&amp;b&quot;)\" title=\"Previous page\">&larr; Tom &amp; Jerry&#x2019;s &#8230;</button>",
     u"", {{u"\u2190 Tom & Jerry\u2019s \u2026", u"say(\"a&b\")"}}},
    {"unknown and unterminated references stay",
     u"<button>&foo; & x &amp y &#xZZ;</button>", u"", {{u"&foo; & x &amp y &#xZZ;", u""}}},
    {"a character beyond the basic plane, and a reference to nothing",
     u"<button>&#128512; &#0;</button>", u"", {{u"\U0001F600 \uFFFD", u""}}},
    {"blanks collapse, the label is trimmed", u"<button onclick=\"c()\">\n  Close\n\t the   book \r\n</button>", u"",
     {{u"Close the book", u"c()"}}},
    {"a picture button is known by its tip", u"<button onclick=\"z()\" title=\" Zoom  in\"><img src=\"z.png\"></button>",
     u"", {{u"Zoom in", u"z()"}}},
    {"\">\" inside the code", u"<button onclick=\"if (a > 1) go()\">Go</button>", u"", {{u"Go", u"if (a > 1) go()"}}},
    {"an unquoted attribute", u"<button onclick=next()>Next</button>", u"", {{u"Next", u"next()"}}},
    {"no buttons in comments, scripts or styles",
     u"<!-- <button>Old</button> --><script>var s = \"<button>no</button>\";</script>"
     u"<style>/* <button>no</button> */</style><button>Yes</button>",
     u"", {{u"Yes", u""}}},
    {"a \"<\" in the text before a button", u"<p>a < b</p><button>B</button>", u"", {{u"B", u""}}},
    {"a button left open at the end", u"<button onclick=\"t()\">Tail <i>end", u"", {{u"Tail end", u"t()"}}},
    {"the first title, blanks collapsed and entities decoded",
     u"<title>\n  Tom &amp; Jerry  </title><svg><title>Second</title></svg>", u"Tom & Jerry", {}},
    {"an empty page", u"", u"", {}},
};

TEST(StandinPageMarkup, TitleAndButtons) {
  for (const auto& c : kViewCases) {
    SCOPED_TRACE(c.what);
    const PageMarkup markup = ParsePageMarkup(c.page);
    EXPECT_EQ(c.title, markup.title);
    EXPECT_EQ(c.buttons, markup.buttons);
  }
}

TEST(StandinPageMarkup, ScriptBlocksInPageOrderAndTheBodysOnload) {
  const PageMarkup markup = ParsePageMarkup(
      u"<head><script type=\"text/javascript\">var a = 1 &amp;&amp; 2;</script>\n"
      u"<!-- <script>commented();</script> -->\n"
      u"<SCRIPT src=\"files/bridge.js\"></SCRIPT>\n"
      u"<script>var b = \"</button>\";</script>\n"
      u"</head><body onload=\"start(&quot;x&quot;)\"><button onclick=\"f()\">F</button><script>var c;</script></body>");
  // Script text is taken as it stands, without decoding references.
  EXPECT_EQ((std::vector<PageScriptBlock>{{false, u"var a = 1 &amp;&amp; 2;"},
                                           {true, u"files/bridge.js"},
                                           {false, u"var b = \"</button>\";"},
                                           {false, u"var c;"}}),
            markup.scripts);
  EXPECT_EQ((std::vector<PageButton>{{u"F", u"f()"}}), markup.buttons);
  EXPECT_EQ(u"start(\"x\")", markup.onload);
}

}  // namespace
