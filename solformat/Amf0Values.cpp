#include "solformat/Amf0Values.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

namespace solformat {

namespace {

using Table = std::vector<const AmfValue*>;

bool Counts(const AmfValue& v, AmfNumbering numbering) {
  if (v.type == AmfType::Reference) return false;
  if (numbering == AmfNumbering::EveryValue) return true;
  return v.type == AmfType::Object || v.type == AmfType::TypedObject || v.type == AmfType::EcmaArray ||
         v.type == AmfType::StrictArray;
}

// Numbers the values in reading order; false when a reference names a value not yet read.
bool Number(const AmfValue& v, AmfNumbering numbering, Table& table) {
  if (v.type == AmfType::Reference) return v.reference < table.size();
  if (Counts(v, numbering)) table.push_back(&v);
  for (const auto& p : v.properties)
    if (!Number(p.value, numbering, table)) return false;
  for (const auto& item : v.items)
    if (!Number(item, numbering, table)) return false;
  return true;
}

std::optional<Table> NumberFile(const SolFile& file, AmfNumbering numbering) {
  Table table;
  for (const auto& entry : file.entries)
    if (!Number(entry.value, numbering, table)) return std::nullopt;
  return table;
}

double AsDouble(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool SameNumber(std::uint64_t a, std::uint64_t b) {
  return a == b || (std::isnan(AsDouble(a)) && std::isnan(AsDouble(b)));
}

bool IsText(AmfType t) { return t == AmfType::String || t == AmfType::LongString; }

// Every leading declaration goes, so that the comparison of a text with its own rewrite holds
// whatever the text.
std::string WithoutXmlDeclaration(std::string text) {
  for (;;) {
    // "<?xml-stylesheet ...?>" is an instruction of its own, not the declaration.
    if (text.compare(0, 5, "<?xml") != 0 || text.size() < 6 || (text[5] != ' ' && text[5] != '?' &&
                                                                 text[5] != '\t' && text[5] != '\r' && text[5] != '\n'))
      return text;
    const size_t end = text.find("?>");
    if (end == std::string::npos) return text;
    size_t from = end + 2;
    while (from < text.size() &&
           (text[from] == ' ' || text[from] == '\t' || text[from] == '\r' || text[from] == '\n'))
      ++from;
    text.erase(0, from);
  }
}

// Compares two values, each read against its own file's numbering. Pairs already under
// comparison count as equal, so cycles through references end.
class Comparison {
public:
  Comparison(const Table& original, const Table& engine, bool lossy)
      : original_(original), engine_(engine), lossy_(lossy) {}

  bool Equal(const AmfValue* a, const AmfValue* b) {
    if (a->type == AmfType::Reference) a = original_[a->reference];
    if (b->type == AmfType::Reference) b = engine_[b->reference];
    if (IsText(a->type) && IsText(b->type)) return a->text == b->text;
    const bool typedLost = lossy_ && a->type == AmfType::TypedObject && b->type == AmfType::Object;
    if (a->type != b->type && !typedLost) return false;
    switch (a->type) {
      case AmfType::Number: return SameNumber(a->bits, b->bits);
      case AmfType::Boolean: return a->boolean == b->boolean;
      case AmfType::Null:
      case AmfType::Undefined: return true;
      case AmfType::Xml:
        return lossy_ ? WithoutXmlDeclaration(a->text) == WithoutXmlDeclaration(b->text) : a->text == b->text;
      case AmfType::Date:
        return SameNumber(a->bits, b->bits) && (a->zone == b->zone || (lossy_ && b->zone == 0));
      default: break;
    }
    if (a->type == AmfType::TypedObject && !typedLost && a->text != b->text) return false;
    if (!pending_.insert({a, b}).second) return true;
    if (++depth_ > kMaxDepth) return false;
    bool same = a->properties.size() == b->properties.size() && a->items.size() == b->items.size();
    for (size_t i = 0; same && i < a->properties.size(); ++i)
      same = a->properties[i].name == b->properties[i].name &&
             Equal(&a->properties[i].value, &b->properties[i].value);
    for (size_t i = 0; same && i < a->items.size(); ++i) same = Equal(&a->items[i], &b->items[i]);
    --depth_;
    return same;
  }

private:
  static constexpr int kMaxDepth = 4 * kMaxAmfDepth;
  const Table& original_;
  const Table& engine_;
  bool lossy_;
  std::set<std::pair<const AmfValue*, const AmfValue*>> pending_;
  int depth_ = 0;
};

bool SameUnder(const SolFile& original, const SolFile& engine, bool lossy, AmfNumbering numbering) {
  const auto a = NumberFile(original, numbering);
  const auto b = NumberFile(engine, numbering);
  if (!a || !b) return false;
  Comparison comparison(*a, *b, lossy);
  for (size_t i = 0; i < original.entries.size(); ++i)
    if (original.entries[i].name != engine.entries[i].name ||
        !comparison.Equal(&original.entries[i].value, &engine.entries[i].value))
      return false;
  return true;
}

void MakeLossy(AmfValue& v) {
  if (v.type == AmfType::TypedObject) {
    v.type = AmfType::Object;
    v.text.clear();
  } else if (v.type == AmfType::Xml) {
    v.text = WithoutXmlDeclaration(v.text);
  } else if (v.type == AmfType::Date) {
    v.zone = 0;
  }
  for (auto& p : v.properties) MakeLossy(p.value);
  for (auto& item : v.items) MakeLossy(item);
}

// result reads, under every numbering, as engine does (each numbering resolving both or neither).
bool ReadsAs(const SolFile& result, const SolFile& engine) {
  for (const AmfNumbering numbering : kAmfNumberings) {
    const bool resolves = NumberFile(engine, numbering).has_value();
    if (NumberFile(result, numbering).has_value() != resolves) return false;
    if (resolves && !SameUnder(result, engine, true, numbering)) return false;
  }
  return true;
}

}  // namespace

bool SameValues(const SolFile& original, const SolFile& engine, bool lossy) {
  if (original.name != engine.name || original.entries.size() != engine.entries.size()) return false;
  for (const AmfNumbering numbering : kAmfNumberings)
    if (SameUnder(original, engine, lossy, numbering)) return true;
  return false;
}

SolFile LossyForm(const SolFile& file) {
  SolFile out = file;
  for (auto& entry : out.entries) MakeLossy(entry.value);
  return out;
}

SolFile KeepStoredForms(const SolFile& stored, const SolFile& engine) {
  SolFile result = engine;
  // An engine file whose references lead nowhere can't be judged: it is stored as it is.
  bool judged = false;
  for (const AmfNumbering numbering : kAmfNumberings) judged = judged || NumberFile(engine, numbering).has_value();
  if (!judged) return result;
  for (size_t j = 0; j < engine.entries.size(); ++j) {
    for (const auto& original : stored.entries) {
      if (original.name != engine.entries[j].name) continue;
      SolFile candidate = result;
      candidate.entries[j].value = original.value;
      // Only a value the movie left alone keeps its stored form; ReadsAs checks that.
      if (ReadsAs(candidate, engine)) result = std::move(candidate);
      break;
    }
  }
  return result;
}

}  // namespace solformat

