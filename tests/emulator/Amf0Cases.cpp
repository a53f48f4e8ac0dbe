// AMF0 stored files of SWF 8 movies: the 25 kinds of values, each in a file of its own, and the
// forms the emulator is known to lose (class names, XML declarations, date zones) in the places a
// book keeps them. Built with the project's AMF0 writer, whose bytes the format tests pin against
// a player file; references number every value, as the player's own files do.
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

// What the save decision does not yet know of the emulator's rewrite.
const std::string kXmlWrittenAgain =
    "the emulator writes XML again from its tree (\"<notes/>\" becomes \"<notes />\", quotes become double), "
    "which the known-loss rule does not describe";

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
      {"xml-empty-element", Era::As2, File0({{"doc", Xml("<notes><note page='1'/></notes>")}}), kXmlWrittenAgain,
       kXmlWrittenAgain},
      {"xml-declaration", Era::As2, File0({{"doc", Xml("<?xml version=\"1.0\"?><notes/>")}}), kXmlWrittenAgain,
       kXmlWrittenAgain},
      {"xml-declaration-line-break", Era::As2, File0({{"doc", Xml(kXmlLineBreak)}})},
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
