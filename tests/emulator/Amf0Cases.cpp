// AMF0 stored files of SWF 8 movies: the 25 kinds of values, each in a file of its own, and the
// forms the emulator is known to lose (class names, XML written again, date zones) in the places a
// book keeps them. Built with the project's AMF0 writer, whose bytes the format tests pin against
// a player file; references number every value, as the player's own files do.
#include <cstdio>
#include <limits>
#include <vector>

#include "support/SolBuilder.h"
#include "tests/emulator/FormCases.h"

namespace emulatorforms {
namespace {

using namespace solbuilder;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class CountAt { Last, First };

std::function<std::string(int)> File0(std::vector<AmfProperty> entries, CountAt at = CountAt::Last) {
  return [entries, at](int count) {
    SolFile file = solbuilder::File("pwvforms", {});
    file.entries = entries;
    AmfProperty counter{"count", Num(count)};
    if (at == CountAt::First) file.entries.insert(file.entries.begin(), counter);
    else file.entries.push_back(counter);
    return solformat::WriteSol(file);
  };
}

AmfValue EcmaWithCount(std::initializer_list<AmfProperty> properties, std::uint32_t count) {
  AmfValue v = Ecma(properties);
  v.count = count;
  return v;
}

const std::string kXmlLineBreak =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<notes><note page=\"3\">Read again</note></notes>";
// 2026-03-01 09:30 UTC, kept by a reader at UTC+1 (the zone field counts minutes west of UTC).
constexpr double kWhen = 1772357400000.0;

AmfValue Note(const std::string& text, double page) {
  return Typed("pwv.Note", {{"text", Text(text)}, {"page", Num(page)}});
}

std::vector<AmfProperty> XmlForms() {
  const char* texts[] = {
      "<a></a>",
      "<a b=\"1\" c='2' d = \"3\">t</a>",
      "<a>it's \"q\" &amp; 1 &lt; 2 &gt; 0 and x > y</a>",
      "<a t=\"&apos;&quot;&#65;&#x42;&#x1F600;'\">&#169;</a>",
      "<a>&nbsp; &unknown; & bare &#0; &#xD800; &#X41; &#+5; &#x;</a>",
      "<a><![CDATA[1 < 2 & \"x\"]]></a>",
      "<a><!-- c --><b/><?pi x?></a>",
      "<a>\n  <b>t</b>\n</a>\n",
      "<ns:a xmlns:ns=\"u\"><ns:b/></ns:a>",
      "\xEF\xBB\xBF<a/>",
      "<a><b></c></a>",
      "<a><b>open",
      "<a b>x</a>",
      "<a b=\"1\" b=\"2\"/>",
      "<a b=\"x>y\"/>",
      "text only & more",
      "<a>1</a><b>2</b>",
      "<a>&amp;lt;</a>",
      "</a><b/>",
      "<a\n  b=\"1\"\n/>",
      "<!DOCTYPE><a/>",
      "<a>Gr\xC3\xBC\xC3\x9F" "e</a>",
      "<a b=\"1\"c=\"2\"/>",
      "<a>\r\n</a >",
      "<a>x</A>",
      "<a><!DOCTYPE b></a>",
      "<a>&lt;b/&gt;</a>",
      "<a><![CDATA[]]></a>",
      "<a/ >x</a/>",
      "<a/>x</a/>",
  };
  std::vector<AmfProperty> entries;
  char name[8];
  int n = 0;
  for (const char* text : texts) {
    std::snprintf(name, sizeof name, "x%02d", ++n);
    entries.push_back({name, Xml(text)});
  }
  return entries;
}

}  // namespace

std::vector<FormCase> Amf0Cases() {
  const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93";
  return {
      {"number", Era::As2, File0({{"n", Num(3.25)}})},
      {"nan", Era::As2, File0({{"n", Num(std::numeric_limits<double>::quiet_NaN())}})},
      {"negative-zero", Era::As2, File0({{"n", Num(-0.0)}})},
      {"infinity", Era::As2, File0({{"n", Num(kInfinity)}})},
      {"minus-infinity", Era::As2, File0({{"n", Num(-kInfinity)}})},
      {"booleans", Era::As2, File0({{"yes", Bool(true)}, {"no", Bool(false)}})},
      {"string", Era::As2, File0({{"s", Text("Chapter 2, the second note")}})},
      {"string-empty", Era::As2, File0({{"s", Text("")}})},
      {"string-utf8", Era::As2, File0({{"s", Text(utf8)}})},
      {"string-65535", Era::As2, File0({{"s", Text(std::string(65535, 'w'))}})},
      {"long-string", Era::As2, File0({{"s", Text(std::string(70000, 'l'), AmfType::LongString)}})},
      {"null", Era::As2, File0({{"v", Of(AmfType::Null)}})},
      {"undefined", Era::As2, File0({{"v", Of(AmfType::Undefined)}})},
      {"nested-objects", Era::As2,
       File0({{"state", Obj({{"page", Num(3)}, {"mark", Obj({{"x", Num(10)}, {"label", Text("here")}})}})}})},
      {"ecma-array", Era::As2,
       File0({{"list", EcmaWithCount({{"0", Text("a")}, {"1", Text("b")}, {"label", Text("c")}}, 2)}})},
      {"strict-array", Era::As2, File0({{"list", Strict({Num(1), Text("two"), Obj({{"three", Num(3)}})})}})},
      {"reference", Era::As2,  // pair 0, a 1, x 2: b names a under either numbering
       File0({{"pair", Obj({{"a", Obj({{"x", Num(1)}})}, {"b", Ref(1)}})}})},
      {"reference-every-value", Era::As2,  // count 0, note 1, its text 2, so again = 1 (the note)
       File0({{"note", Obj({{"text", Text("kept once")}})}, {"again", Ref(1)}}, CountAt::First)},
      {"non-ascii-entry-name", Era::As2, File0({{"Notiz_\xC3\xA9\xE6\x97\xA5", Text("x")}})},
      {"non-ascii-member-name", Era::As2, File0({{"state", Obj({{"\xC3\xBC" "ber", Num(1)}})}})},
      {"typed-object", Era::As2, File0({{"note", Note("first", 1)}})},
      {"typed-nested-two-deep", Era::As2,
       File0({{"library", Obj({{"notes", Typed("pwv.Notes", {{"first", Note("deep", 2)}})}})}})},
      {"xml", Era::As2, File0({{"doc", Xml("<notes><note page=\"1\">a</note></notes>")}})},
      {"xml-empty-element", Era::As2, File0({{"doc", Xml("<notes><note page='1'/></notes>")}})},
      {"xml-declaration", Era::As2, File0({{"doc", Xml("<?xml version=\"1.0\"?><notes/>")}})},
      {"xml-declaration-line-break", Era::As2, File0({{"doc", Xml(kXmlLineBreak)}})},
      // The XML texts a book may hold, one entry each: the emulator writes each again from its tree.
      {"xml-forms", Era::As2, File0(XmlForms())},
      {"date", Era::As2, File0({{"when", Date(kWhen, 0)}})},
      {"date-zone", Era::As2, File0({{"when", Date(kWhen, -60)}})},
      // A change inside an entry ("book.count", raised by the changing movie too): the forms
      // beside it, at any depth, are to be kept.
      {"change-inside-entry", Era::As2, [](int count) {
         return File0({{"book", Obj({{"count", Num(count)},
                                     {"notes", Typed("pwv.Notes", {{"first", Note("deep", 2)}})},
                                     {"when", Date(kWhen, -60)}})}})(count);
       }},
      // A movie that keeps its whole state in one object: typed notes, XML and a zoned date inside.
      {"state-object", Era::As2,
       File0({{"state", Obj({{"notes", Strict({Note("one", 1), Note("two", 2)})},
                             {"doc", Xml(kXmlLineBreak)},
                             {"when", Date(kWhen, -120)}})}})},
  };
}

}  // namespace emulatorforms
