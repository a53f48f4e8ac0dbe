/*
 * Turns two stored files into a short text listing their differences, for a check's summary line.
 * DescribeChanges parses both files with solformat::ReadSol and compares the object name and the
 * header's fixed bytes. It then walks the entries through CompareProperties and Compare, which
 * call each other and append one text per difference to a shared vector, keyed by a path such as
 * "notes[1].text". When the bytes are equal, when either file fails to parse, or when no compared
 * value differs, it falls back to sizes and the first differing byte offset.
 */
#include "tests/emulator/FormsDiff.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "solformat/Amf0.h"

namespace emulatorforms {
namespace {

using solformat::AmfProperty;
using solformat::AmfType;
using solformat::AmfValue;

std::string TypeName(AmfType type) {
  switch (type) {
    case AmfType::Number: return "number";
    case AmfType::Boolean: return "boolean";
    case AmfType::String: return "string";
    case AmfType::Object: return "object";
    case AmfType::Null: return "null";
    case AmfType::Undefined: return "undefined";
    case AmfType::Reference: return "reference";
    case AmfType::EcmaArray: return "ECMA array";
    case AmfType::StrictArray: return "strict array";
    case AmfType::Date: return "date";
    case AmfType::LongString: return "long string";
    case AmfType::Xml: return "XML";
    case AmfType::TypedObject: return "typed object";
  }
  // Reached only for a value outside the listed enumerators, since each listed one returns inside
  // the switch.
  return "?";
}

// The text, shortened, with line breaks and other controls shown.
std::string Shown(const std::string& text) {
  std::string out;
  // Only the first 40 bytes are shown. A newline becomes the two characters \n, and any other byte
  // below 0x20 becomes '?'. A 50-byte text therefore shows 40 characters, then ..." and "(50
  // bytes)".
  for (char c : text.substr(0, 40)) {
    if (c == '\n') out += "\\n";
    else if (static_cast<unsigned char>(c) < 0x20) out += '?';
    else out += c;
  }
  return "\"" + out + (text.size() > 40 ? "...\"" : "\"") + " (" + std::to_string(text.size()) + " bytes)";
}

std::string Hex(std::uint64_t bits) {
  // Sixteen zero-padded hex digits plus the terminator fit in 20 bytes; bits 0x1 print as
  // "0000000000000001".
  char buffer[20];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(bits));
  return buffer;
}

// Declared ahead because CompareProperties and Compare recurse into each other.
void Compare(const std::string& path, const AmfValue& a, const AmfValue& b, std::vector<std::string>& out);

void CompareProperties(const std::string& path, const std::vector<AmfProperty>& a,
                       const std::vector<AmfProperty>& b, std::vector<std::string>& out) {
  std::vector<std::string> namesA, namesB;
  for (const auto& p : a) namesA.push_back(p.name);
  for (const auto& p : b) namesB.push_back(p.name);
  // The name lists are compared with their order. When the same names appear in another order,
  // this is reported and the values are still compared by name. When the sets differ, comparing
  // stops, because the lookup below needs each name of a to be present in b.
  if (namesA != namesB) {
    auto sortedA = namesA, sortedB = namesB;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    // An empty path means the file's top-level entries, which are reported as "entries".
    out.push_back((path.empty() ? std::string("entries") : path) +
                  (sortedA == sortedB ? ": members in another order" : ": other members"));
    if (sortedA != sortedB) return;
  }
  for (const auto& p : a) {
    const auto it = std::find_if(b.begin(), b.end(), [&](const AmfProperty& q) { return q.name == p.name; });
    Compare(path.empty() ? p.name : path + "." + p.name, p.value, it->value, out);
  }
}

void Compare(const std::string& path, const AmfValue& a, const AmfValue& b, std::vector<std::string>& out) {
  // A type change gives one line. For typed object to object, and for string to long string or
  // back, b is copied under a's type and compared again, so member or text differences still show.
  // For example, "note: typed object -> object (class "pwv.Note" dropped)" is followed by any
  // member changes.
  if (a.type != b.type) {
    std::string what = path + ": " + TypeName(a.type) + " -> " + TypeName(b.type);
    if (a.type == AmfType::TypedObject) what += " (class \"" + a.text + "\" dropped)";
    out.push_back(what);
    if ((a.type == AmfType::TypedObject && b.type == AmfType::Object) ||
        (a.type == AmfType::String && b.type == AmfType::LongString) ||
        (a.type == AmfType::LongString && b.type == AmfType::String)) {
      AmfValue same = b;
      same.type = a.type;
      // The copy keeps a's class name, so the dropped class is not reported twice. For strings it
      // keeps b's text, so a changed text is still reported.
      same.text = a.type == AmfType::TypedObject ? a.text : b.text;
      Compare(path, a, same, out);
    }
    return;
  }
  switch (a.type) {
    case AmfType::Number:
      // Numbers are compared by raw bits, so 0.0 against -0.0 counts as a difference.
      if (a.bits != b.bits) out.push_back(path + ": number bits " + Hex(a.bits) + " -> " + Hex(b.bits));
      break;
    case AmfType::Boolean:
      if (a.boolean != b.boolean) out.push_back(path + ": boolean changed");
      break;
    case AmfType::Date:
      if (a.bits != b.bits) out.push_back(path + ": date time " + Hex(a.bits) + " -> " + Hex(b.bits));
      if (a.zone != b.zone)
        out.push_back(path + ": date zone " + std::to_string(a.zone) + " -> " + std::to_string(b.zone));
      break;
    case AmfType::Reference:
      if (a.reference != b.reference)
        out.push_back(path + ": reference " + std::to_string(a.reference) + " -> " + std::to_string(b.reference));
      break;
    case AmfType::String:
    case AmfType::LongString:
    case AmfType::Xml:
      if (a.text != b.text) out.push_back(path + ": " + TypeName(a.type) + " " + Shown(a.text) + " -> " + Shown(b.text));
      break;
    case AmfType::EcmaArray:
      // The array's stored count is checked apart from its members, which are compared by name
      // like an object's.
      if (a.count != b.count)
        out.push_back(path + ": ECMA array count " + std::to_string(a.count) + " -> " + std::to_string(b.count));
      CompareProperties(path, a.properties, b.properties, out);
      break;
    case AmfType::TypedObject:
      if (a.text != b.text) out.push_back(path + ": class \"" + a.text + "\" -> \"" + b.text + "\"");
      CompareProperties(path, a.properties, b.properties, out);
      break;
    case AmfType::Object:
      CompareProperties(path, a.properties, b.properties, out);
      break;
    case AmfType::StrictArray:
      // When the lengths differ, only the lengths are reported and no items are paired.
      if (a.items.size() != b.items.size()) {
        out.push_back(path + ": " + std::to_string(a.items.size()) + " items -> " + std::to_string(b.items.size()));
        break;
      }
      for (std::size_t i = 0; i < a.items.size(); ++i)
        Compare(path + "[" + std::to_string(i) + "]", a.items[i], b.items[i], out);
      break;
    case AmfType::Null:
    case AmfType::Undefined:
      break;
  }
}

// at ends as the length of the common prefix. "abc" against "abd" gives "3 -> 3 bytes, first
// difference at offset 2". When one text is a prefix of the other, at is the shorter length.
std::string ByteSummary(const std::string& before, const std::string& after) {
  std::size_t at = 0;
  while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
  return std::to_string(before.size()) + " -> " + std::to_string(after.size()) +
         " bytes, first difference at offset " + std::to_string(at);
}

}  // namespace

std::string DescribeChanges(const std::string& before, const std::string& after) {
  // Equal bytes are answered before any parsing.
  if (before == after) return "same bytes";
  const auto a = solformat::ReadSol(before);
  const auto b = solformat::ReadSol(after);
  // If either file does not parse, only the byte-level summary can be given.
  if (!a || !b) return ByteSummary(before, after);
  std::vector<std::string> changes;
  if (a->name != b->name) changes.push_back("object name \"" + a->name + "\" -> \"" + b->name + "\"");
  if (a->fixed != b->fixed) changes.push_back("header's fixed bytes");
  CompareProperties("", a->entries, b->entries, changes);
  // The bytes differ, but none of the compared fields do, so the byte summary says where the bytes
  // differ.
  if (changes.empty()) return ByteSummary(before, after) + " (no value's form differs)";
  std::string out;
  // Differences are joined with "; " in the order they were found.
  for (const auto& change : changes) out += (out.empty() ? "" : "; ") + change;
  return out;
}

}  // namespace emulatorforms
