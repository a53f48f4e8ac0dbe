// XML texts of ActionScript 1/2 movies as the pinned emulator writes them back: each pair is a
// stored text and the bytes Ruffle 0.6.0 wrote for it (the emulator forms check, case xml-forms,
// runs the same texts through it again).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "solformat/Amf0Values.h"
#include "solformat/EmulatorXml.h"
#include "support/SolBuilder.h"

namespace {

using namespace solformat;
using namespace solbuilder;

const std::pair<std::string, std::string> kWritten[] = {
    {"<a></a>", "<a />"},
    {"<a b=\"1\" c='2' d = \"3\">t</a>", "<a b=\"1\" c=\"2\" d=\"3\">t</a>"},
    {"<a>it's \"q\" &amp; 1 &lt; 2 &gt; 0 and x > y</a>",
     "<a>it&apos;s &quot;q&quot; &amp; 1 &lt; 2 &gt; 0 and x &gt; y</a>"},
    {"<a t=\"&apos;&quot;&#65;&#x42;&#x1F600;'\">&#169;</a>", "<a t=\"&apos;&quot;AB\xF0\x9F\x98\x80&apos;\">\xC2\xA9</a>"},
    {"<a>&nbsp; &unknown; & bare &#0; &#xD800; &#X41; &#+5; &#x;</a>",
     "<a>&amp;nbsp; &amp;unknown; &amp; bare &amp;#0; &amp;#xD800; &amp;#X41; &amp;#+5; &amp;#x;</a>"},
    {"<a><![CDATA[1 < 2 & \"x\"]]></a>", "<a>1 &lt; 2 &amp; &quot;x&quot;</a>"},
    {"<a><!-- c --><b/><?pi x?></a>", "<a><b /></a>"},
    {"<a>\n  <b>t</b>\n</a>\n", "<a>\n  <b>t</b>\n</a>\n"},
    {"<ns:a xmlns:ns=\"u\"><ns:b/></ns:a>", "<ns:a xmlns:ns=\"u\"><ns:b /></ns:a>"},
    {"\xEF\xBB\xBF<a/>", "<a />"},
    {"<a><b></c></a>", "<a><b /></a>"},
    {"<a><b>open", "<a><b>open</b></a>"},
    {"<a b>x</a>", ""},
    {"<a b=\"1\" b=\"2\"/>", ""},
    {"<a b=\"x>y\"/>", "<a b=\"x&gt;y\" />"},
    {"text only & more", "text only &amp; more"},
    {"<a>1</a><b>2</b>", "<a>1</a><b>2</b>"},
    {"<a>&amp;lt;</a>", "<a>&amp;lt;</a>"},
    {"</a><b/>", ""},
    {"<a\n  b=\"1\"\n/>", "<a b=\"1\" />"},
    {"<!DOCTYPE><a/>", ""},
    {"<a>Gr\xC3\xBC\xC3\x9F" "e</a>", "<a>Gr\xC3\xBC\xC3\x9F" "e</a>"},
    {"<a b=\"1\"c=\"2\"/>", "<a b=\"1\" c=\"2\" />"},
    {"<a>\r\n</a >", "<a>\r\n</a>"},
    {"<a>x</A>", "<a>x</a>"},
    {"<a><!DOCTYPE b></a>", "<a />"},
    {"<a>&lt;b/&gt;</a>", "<a>&lt;b/&gt;</a>"},
    {"<a><![CDATA[]]></a>", "<a />"},
    {"<notes><note page='1'/></notes>", "<notes><note page=\"1\" /></notes>"},
    {"<?xml version=\"1.0\"?><notes/>", "<notes />"},
    {"<a/>x</a/>", "<a />x"},
};

TEST(EmulatorXmlTest, TextsAsTheEmulatorWroteThem) {
  for (const auto& [stored, written] : kWritten) {
    EXPECT_EQ(written, EmulatorXmlText(stored)) << stored;
    // Its own text read again gives the same: a second opening changes nothing.
    EXPECT_EQ(written, EmulatorXmlText(written)) << stored;
    const SolFile file = File("BOOK1_x", {{"doc", Xml(stored)}});
    EXPECT_TRUE(SameValues(file, File("BOOK1_x", {{"doc", Xml(written)}}), true)) << stored;
  }
}

// A text the emulator writes is not always read back the same: an element named "a/" comes
// back as "<a/>x</a/>", which reads as an empty "a" and an unopened end. Both rewrites, as Ruffle
// wrote them (first opening and a second one on its own rewrite), are the emulator's.
TEST(EmulatorXmlTest, ARewriteOfARewriteIsStillTheEmulators) {
  const std::string stored = "<a/ >x</a/>", once = "<a/>x</a/>", twice = "<a />x";
  EXPECT_EQ(once, EmulatorXmlText(stored));
  EXPECT_EQ(twice, EmulatorXmlText(once));
  for (const std::string& engine : {once, twice}) {
    EXPECT_TRUE(IsEmulatorRewriteOf(stored, engine)) << engine;
    EXPECT_TRUE(SameValues(File("BOOK1_x", {{"doc", Xml(stored)}}), File("BOOK1_x", {{"doc", Xml(engine)}}), true))
        << engine;
  }
  EXPECT_FALSE(IsEmulatorRewriteOf(stored, "<a />"));
  EXPECT_FALSE(IsEmulatorRewriteOf(twice, once));
}

// A tree read is not a tree changed: another text, or the same one changed, is a change.
TEST(EmulatorXmlTest, AChangedTreeIsAChange) {
  const std::pair<std::string, std::string> changed[] = {
      {"<a b=\"1\" c=\"2\" />", "<a c=\"2\" b=\"1\" />"},
      {"<a>t</a>", "<a>t </a>"},
      {"<a><b/></a>", "<a><b>x</b></a>"},
      {"<a>x</a>", "<b>x</b>"},
      {"<a>x</a>", ""},
  };
  for (const auto& [stored, engine] : changed)
    EXPECT_FALSE(SameValues(File("BOOK1_x", {{"doc", Xml(stored)}}), File("BOOK1_x", {{"doc", Xml(engine)}}), true))
        << stored << " / " << engine;
}

TEST(EmulatorXmlTest, DeepAndWideTextsAndTextsThatAreNoUtf8) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  std::string closed = deep.substr(0, deep.size() - 3) + "<a />";
  for (int i = 1; i < 200000; ++i) closed += "</a>";
  EXPECT_EQ(closed, EmulatorXmlText(deep));
  std::string many = "<a";
  for (int i = 0; i < 100000; ++i) many += " k" + std::to_string(i) + "='v'";
  EXPECT_EQ(many.size() + 3, EmulatorXmlText(many + "/>").size()) << "each attribute in double quotes, then \" />\"";
  // Not modelled: kept as it is.
  EXPECT_EQ("<a>\xFF</a>", EmulatorXmlText("<a>\xFF</a>"));
}

}  // namespace
