// The package descriptor and the XML adapter, against the platform's parser: pugixml on the host,
// MSXML 6 under Wine. Both must give the same answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/BookPackage.h"
#include "config/XMLParser.h"
#include "support/TestFiles.h"

namespace {

// The three-byte UTF-8 byte-order mark. It prefixes descriptor texts so that the tests can check
// that the mark is skipped.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Builds UTF-16LE text from ASCII by adding a zero high byte after each character, behind the FF
// FE mark. For example, "<a" becomes FF FE 3C 00 61 00. Only ASCII input comes out right.
std::string Utf16Le(const std::string& ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

// Gives each test a scratch folder. The folder is removed in TearDown after the test, so case
// files never carry over between tests.
class ScratchTest : public testing::Test {
protected:
  void TearDown() override { testsupport::RemoveScratch(folder_); }
  // Joins folder_ and name as they are, with no separator added, and returns the resulting path
  // for ReadBookId.
  std::string Write(const std::string& name, const std::string& bytes) {
    testsupport::WriteTestFile(folder_ + name, bytes);
    return folder_ + name;
  }
  // Evaluated once when each fixture is constructed. It is const, so a test cannot point Write or
  // TearDown elsewhere.
  const std::string folder_ = testsupport::ScratchFolder();
};

// --- StripUtf8Bom ---------------------------------------------------------------------------

TEST(StripUtf8Bom, RemovesOnlyACompleteLeadingMark) {
  struct Case {
    std::string in, out;
  };
  // Only a complete mark at offset zero is removed, and only one. A partial mark, the near miss
  // ending in BE, a mark after other text, and a UTF-16 mark all come back unchanged.
  const Case cases[] = {
      {kBom + "<a/>", "<a/>"},
      {kBom, ""},
      {kBom + kBom + "x", kBom + "x"},  // one mark only
      {"<a/>", "<a/>"},
      {"", ""},
      {"\xEF", "\xEF"},                    // one byte
      {"\xEF\xBB", "\xEF\xBB"},            // two bytes
      {"\xEF\xBB\xBE<a/>", "\xEF\xBB\xBE<a/>"},
      {"x" + kBom, "x" + kBom},            // not at the start
      {std::string("\xFF\xFE<\0", 4), std::string("\xFF\xFE<\0", 4)},
  };
  for (const auto& c : cases) {
    std::string stream = c.in;
    // StripUtf8Bom edits its argument in place, so each case works on a copy. PrintToString shows
    // the input's bytes escaped when a case fails.
    StripUtf8Bom(stream);
    EXPECT_EQ(stream, c.out) << testing::PrintToString(c.in);
  }
}

// --- ReadBookId -----------------------------------------------------------------------------

struct DescriptorCase {
  // Labels the case in failure output, since the contents are often unprintable.
  const char* what;
  std::string content;
  std::string id;
};

class ReadBookIdTest : public ScratchTest {};

TEST_F(ReadBookIdTest, Descriptors) {
  // This file holds text that is not a valid document type. The external-DTD case can only give
  // "ext" if the parser never loads it.
  const std::string dtd = Write("external.dtd", "this is <<< not a document type at all &&&");
  // Root and identity names match without regard to ASCII case. The identity element must be a
  // direct child of the root. Only the first such child counts, even when it lacks the attribute.
  // Any parse error gives "". The value returns in the ANSI code page: "caf\xC3\xA9" becomes
  // "caf\xE9", and an unmappable character becomes "?".
  const DescriptorCase cases[] = {
      {"plain", kDecl + "<package><drm_enabled bookid=\"B-42\"/></package>", "B-42"},
      {"byte-order mark", kBom + kDecl + "<package><drm_enabled bookid=\"B-42\"/></package>", "B-42"},
      {"mark without declaration", kBom + "<package><drm_enabled bookid=\"B-42\"/></package>", "B-42"},
      {"PACKAGE", "<PACKAGE><drm_enabled bookid=\"u\"/></PACKAGE>", "u"},
      {"Package", "<Package><drm_enabled bookid=\"m\"/></Package>", "m"},
      {"DRM_Enabled", "<package><DRM_Enabled bookid=\"d\"/></package>", "d"},
      {"BookId", "<package><drm_enabled BookId=\"c\"/></package>", "c"},
      {"BOOKID", "<package><DRM_ENABLED BOOKID=\"C\"/></package>", "C"},
      {"other children around it",
       kDecl + "<package version=\"2.0\">\n  <metadata><title>T</title></metadata>\n  <!-- note -->\n"
               "  text<?pi data?>\n  <drm_enabled other=\"1\" bookid=\"mid\">x</drm_enabled>\n  <manifest/>\n"
               "</package>",
       "mid"},
      {"comment and instruction before the root", "<!-- c --><?pi x?>\n<package><drm_enabled bookid=\"r\"/></package>",
       "r"},
      {"nested one level too deep", "<package><metadata><drm_enabled bookid=\"deep\"/></metadata></package>", ""},
      {"deep one, then a direct one",
       "<package><m><drm_enabled bookid=\"deep\"/></m><drm_enabled bookid=\"direct\"/></package>", "direct"},
      {"first of two wins", "<package><drm_enabled bookid=\"one\"/><drm_enabled bookid=\"two\"/></package>", "one"},
      {"first of two lacks the attribute",
       "<package><drm_enabled id=\"x\"/><drm_enabled bookid=\"second\"/></package>", ""},
      {"no identity element", "<package><metadata/></package>", ""},
      {"empty root", "<package/>", ""},
      {"wrong root", "<book><drm_enabled bookid=\"x\"/></book>", ""},
      {"root name only starts alike", "<packages><drm_enabled bookid=\"x\"/></packages>", ""},
      {"identity element as root", "<drm_enabled bookid=\"x\"/>", ""},
      {"empty attribute", "<package><drm_enabled bookid=\"\"/></package>", ""},
      {"value kept as it is", "<package><drm_enabled bookid=\"  a b  \"/></package>", "  a b  "},
      {"prefixed attribute is another name",
       "<package xmlns:x=\"urn:x\"><drm_enabled x:bookid=\"no\" bookid=\"yes\"/></package>", "yes"},
      {"references", "<package><drm_enabled bookid=\"a&amp;b&#233;&#x41;&quot;\"/></package>", "a&b\xE9" "A\""},
      {"UTF-8 text to ANSI", kDecl + "<package><drm_enabled bookid=\"caf\xC3\xA9\"/></package>", "caf\xE9"},
      {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><package><drm_enabled bookid=\"caf\xE9\"/></package>",
       "caf\xE9"},
      {"outside the ANSI code page", "<package><drm_enabled bookid=\"x\xE4\xB8\xADy\"/></package>", "x?y"},
      {"UTF-16 with its mark", Utf16Le("<package><drm_enabled bookid=\"w16\"/></package>"), "w16"},
      {"empty file", "", ""},
      {"only a byte-order mark", kBom, ""},
      {"one byte", "<", ""},
      {"two bytes", "\xEF\xBB", ""},
      {"not XML", "This is not XML at all.\r\n", ""},
      {"binary", std::string("MZ\x90\0\x03\0\0\0", 8), ""},
      {"unclosed root", "<package><drm_enabled bookid=\"x\"/>", ""},
      {"broken after the identity", "<package><drm_enabled bookid=\"x\"/><broken></package>", ""},
      {"two roots", "<package><drm_enabled bookid=\"x\"/></package><package/>", ""},
      {"attribute given twice", "<package><drm_enabled bookid=\"x\" bookid=\"y\"/></package>", ""},
      {"internal document type",
       "<?xml version=\"1.0\"?><!DOCTYPE package [<!ELEMENT package ANY><!ATTLIST drm_enabled bookid CDATA #IMPLIED>]>"
       "<package><drm_enabled bookid=\"dt\"/></package>",
       "dt"},
      // The named file is no document type at all: fetching it would fail the parse.
      {"external document type is not fetched",
       "<?xml version=\"1.0\"?><!DOCTYPE package SYSTEM \"" + dtd + "\">"
       "<package><drm_enabled bookid=\"ext\"/></package>",
       "ext"},
      {"external document type by address",
       "<?xml version=\"1.0\"?><!DOCTYPE package PUBLIC \"-//X//DTD Y//EN\" \"http://127.0.0.1:9/package.dtd\">"
       "<package><drm_enabled bookid=\"net\"/></package>",
       "net"},
  };
  // Numbering gives every case its own file, case1.opf, case2.opf and so on, so no case reads
  // another's content.
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = Write("case" + std::to_string(++n) + ".opf", c.content);
    // The failure message names the case by its label.
    EXPECT_EQ(ReadBookId(path), c.id) << c.what;
  }
}

// An absent file, an absent folder, a folder itself and an empty path all yield "" instead of
// throwing.
TEST_F(ReadBookIdTest, MissingFileOrFolderGivesEmpty) {
  EXPECT_EQ(ReadBookId(folder_ + "missing.opf"), "");
  EXPECT_EQ(ReadBookId(folder_ + "no\\such\\folder\\book.opf"), "");
  EXPECT_EQ(ReadBookId(folder_), "");
  EXPECT_EQ(ReadBookId(""), "");
}

// --- XML adapter ----------------------------------------------------------------------------

class XMLParserTest : public testing::Test {
protected:
  // When Parse throws, nothing is returned, but document_ stays on the fixture for the test to
  // inspect.
  TXMLElement Parse(const std::string& text) {
    parser_.Parse(text, document_);
    return document_.DocumentElement();
  }
  TXMLParser parser_;
  TXMLDocument document_;
};

// The list includes inputs with no root element at all: empty text, white space only, a
// declaration alone and a comment alone. Each must raise EXMLParseError like the broken ones.
TEST_F(XMLParserTest, MalformedDocumentsRaise) {
  const std::string cases[] = {
      "",
      " \r\n",
      "just text",
      "<",
      "<a",
      "<a>",
      "<a></b>",
      "<a><b></a></b>",
      "<a/><b/>",
      "<a/>trailing text",
      "<a x=\"1\" x=\"2\"/>",
      "<a x=1/>",
      "<1a/>",
      "<?xml version=\"1.0\"?>",
      "<!-- only a comment -->",
  };
  for (const auto& text : cases) {
    EXPECT_THROW(Parse(text), EXMLParseError) << testing::PrintToString(text);
    // After a failed parse, the document must hold no root rather than a partial tree.
    EXPECT_TRUE(document_.DocumentElement().IsNone()) << testing::PrintToString(text);
  }
}

// Each parse replaces the earlier tree. A failed parse does not keep "second" but leaves the
// document empty.
TEST_F(XMLParserTest, ParseReplacesTheDocument) {
  EXPECT_EQ(Parse("<first/>").Name(), "first");
  EXPECT_EQ(Parse("<second/>").Name(), "second");
  EXPECT_THROW(Parse("<third>"), EXMLParseError);
  EXPECT_TRUE(document_.DocumentElement().IsNone());
  TXMLDocument empty;
  // A default-constructed document starts with no root.
  EXPECT_TRUE(empty.DocumentElement().IsNone());
}

// Only element nodes are walked. Text, comments, processing instructions and CDATA are skipped, as
// is the comment after the root, so the root has no sibling.
TEST_F(XMLParserTest, WalksElementsOnly) {
  const TXMLElement root = Parse(
      kDecl + "<!-- lead --><?pi x?>\n<root>text<!-- c --><first/>\n<?pi y?><second><inner/></second>"
              "tail<![CDATA[data]]><third>deep<x/></third>  </root>\n<!-- after -->");
  ASSERT_FALSE(root.IsNone());
  EXPECT_EQ(root.Name(), "root");
  EXPECT_TRUE(root.NextSiblingElement().IsNone());

  std::vector<std::string> names;
  // An element tests false once it is none, which ends the loop after "third".
  for (TXMLElement e = root.FirstChildElement(); e; e = e.NextSiblingElement()) names.push_back(e.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"first", "second", "third"}));

  const TXMLElement first = root.FirstChildElement();
  EXPECT_TRUE(first.FirstChildElement().IsNone());
  EXPECT_EQ(first.NextSiblingElement().FirstChildElement().Name(), "inner");
  // Children of "second" are reached through first's sibling. "inner" has no sibling of its own.
  EXPECT_TRUE(first.NextSiblingElement().FirstChildElement().NextSiblingElement().IsNone());

  // A default-constructed element is none. Every accessor on it returns an empty result instead of
  // failing.
  const TXMLElement none;
  EXPECT_TRUE(none.IsNone());
  EXPECT_EQ(none.Name(), "");
  EXPECT_TRUE(none.FirstChildElement().IsNone());
  EXPECT_TRUE(none.NextSiblingElement().IsNone());
  EXPECT_EQ(none.GetAttribute("x"), "");
}

TEST_F(XMLParserTest, NamesAreAnsiText) {
  // The UTF-8 name "caf\xC3\xA9" must come back in ANSI as "caf\xE9". A namespace prefix stays
  // part of the name.
  const TXMLElement root = Parse(kDecl + "<caf\xC3\xA9 xmlns:p=\"urn:p\"><p:Child/></caf\xC3\xA9>");
  EXPECT_EQ(root.Name(), "caf\xE9");
  EXPECT_EQ(root.FirstChildElement().Name(), "p:Child");
}

// Attribute lookup folds only ASCII letters and compares whole names. Where two names differ only
// in case, the first in the element wins.
TEST_F(XMLParserTest, AttributesByNameWithoutRegardToAsciiCase) {
  const TXMLElement e = Parse(kDecl +
                              "<e Alpha=\"1\" beta=\"2\" GAMMA=\"3\" id=\"first\" ID=\"second\" "
                              "\xC3\x89t\xC3\xA9=\"accent\" ws=\"a\tb\r\nc&#10;d\" empty=\"\" q='\"'/>");
  struct Case {
    const char* name;
    std::string value;
  };
  // Attribute value normalisation turns a tab, and a CR LF taken as one line end, into single
  // spaces. The &#10; reference survives as a newline, so "a\tb\r\nc&#10;d" reads "a b c\nd".
  const Case cases[] = {
      {"alpha", "1"}, {"ALPHA", "1"}, {"Beta", "2"}, {"gamma", "3"},
      {"Id", "first"},        // the first of two that differ only in case
      {"\xC9t\xE9", "accent"}, {"\xE9t\xE9", ""},  // only ASCII letters fold
      {"ws", "a b c\nd"},      // white space normalised, a character reference kept
      {"empty", ""}, {"q", "\""}, {"missing", ""}, {"", ""}, {"alph", ""}, {"alphaa", ""},
  };
  // A prefix ("alph") or a longer name ("alphaa") does not match, and an empty name finds nothing.
  for (const auto& c : cases) EXPECT_EQ(e.GetAttribute(c.name), c.value) << c.name;
}

// An element must stay usable after its document is cleared and destroyed, and after another
// document is parsed.
TEST_F(XMLParserTest, ElementsOutliveTheirDocument) {
  TXMLElement child;
  {
    TXMLDocument document;
    TXMLParser().Parse("<root><child name=\"kept\"/></root>", document);
    child = document.DocumentElement().FirstChildElement();
    document.Clear();
    EXPECT_TRUE(document.DocumentElement().IsNone());
  }
  EXPECT_EQ(child.Name(), "child");
  EXPECT_EQ(child.GetAttribute("name"), "kept");
  // Parsing a different document leaves the saved element intact, and case folding still applies
  // to it.
  TXMLParser().Parse("<other/>", document_);
  EXPECT_EQ(child.GetAttribute("NAME"), "kept");
}

}  // namespace
