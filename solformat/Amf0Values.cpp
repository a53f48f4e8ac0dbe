#include "solformat/Amf0Values.h"

#include "solformat/EmulatorXml.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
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

// Written, the two give the same bytes.
bool SameForm(const AmfValue& a, const AmfValue& b) {
  if (a.type != b.type || a.bits != b.bits || a.boolean != b.boolean || a.zone != b.zone ||
      a.reference != b.reference || a.count != b.count || a.text != b.text ||
      a.properties.size() != b.properties.size() || a.items.size() != b.items.size())
    return false;
  for (size_t i = 0; i < a.properties.size(); ++i)
    if (a.properties[i].name != b.properties[i].name || !SameForm(a.properties[i].value, b.properties[i].value))
      return false;
  for (size_t i = 0; i < a.items.size(); ++i)
    if (!SameForm(a.items[i], b.items[i])) return false;
  return true;
}

bool IsText(AmfType t) { return t == AmfType::String || t == AmfType::LongString; }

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
    const bool strictLost = lossy_ && a->type == AmfType::StrictArray && b->type == AmfType::EcmaArray;
    if (a->type != b->type && !typedLost && !strictLost) return false;
    switch (a->type) {
      case AmfType::Number: return SameNumber(a->bits, b->bits);
      case AmfType::Boolean: return a->boolean == b->boolean;
      case AmfType::Null:
      case AmfType::Undefined: return true;
      case AmfType::Xml:
        return a->text == b->text || (lossy_ && IsEmulatorRewriteOf(a->text, b->text));
      case AmfType::Date:
        return SameNumber(a->bits, b->bits) && (a->zone == b->zone || (lossy_ && b->zone == 0));
      default: break;
    }
    if (a->type == AmfType::TypedObject && !typedLost && a->text != b->text) return false;
    if (!pending_.insert({a, b}).second) return true;
    if (++depth_ > kMaxDepth) return false;
    if (strictLost) {
      bool same = b->count == a->items.size() && b->properties.size() == a->items.size();
      for (size_t i = 0; same && i < a->items.size(); ++i)
        same = b->properties[i].name == std::to_string(i) && Equal(&a->items[i], &b->properties[i].value);
      --depth_;
      return same;
    }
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
    v.text = EmulatorXmlText(v.text);
  } else if (v.type == AmfType::Date) {
    v.zone = 0;
  } else if (v.type == AmfType::StrictArray) {
    v.type = AmfType::EcmaArray;
    v.count = static_cast<std::uint32_t>(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i) v.properties.push_back({std::to_string(i), std::move(v.items[i])});
    v.items.clear();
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

// Walks the engine's file and the stored one side by side, each value of the result (a copy of
// the engine's file) taking the stored value's form where it holds the same value and the whole
// result still reads as the engine's file; a value that differs keeps the engine's own form (a
// movie's new object can't be told from the emulator's plain copy of a typed one) while the
// values inside it are tried in turn.
class FormKeeper {
public:
  FormKeeper(const SolFile& stored, const SolFile& engine, SolFile& result)
      : stored_(stored), engine_(engine), result_(result) {
    for (const AmfNumbering numbering : kAmfNumberings) {
      auto s = NumberFile(stored, numbering);
      auto e = NumberFile(engine, numbering);
      if (s && e) tables_.push_back({std::move(*s), std::move(*e)});
    }
  }

  void MergeEntries() { MergeProperties(stored_.entries, engine_.entries, result_.entries); }

private:
  void MergeProperties(const std::vector<AmfProperty>& stored, const std::vector<AmfProperty>& engine,
                       std::vector<AmfProperty>& result) {
    for (size_t i = 0; i < engine.size(); ++i) {
      for (const auto& original : stored) {
        if (original.name != engine[i].name) continue;
        Merge(original.value, engine[i].value, result[i].value);
        break;
      }
    }
  }

  // engine and result are the same place in the two files; result still holds engine's form.
  void Merge(const AmfValue& stored, const AmfValue& engine, AmfValue& result) {
    if (SameForm(stored, engine)) return;
    if (MaySameValue(stored, engine)) {
      AmfValue own = std::move(result);
      result = stored;
      // Only a value the movie left alone, numbering no reference otherwise, keeps its stored form.
      if (ReadsAs(result_, engine_)) return;
      result = std::move(own);
    }
    if (stored.type == AmfType::StrictArray && engine.type == AmfType::EcmaArray) {
      // The emulator's copy of a strict array: items by their index names.
      for (size_t i = 0; i < engine.properties.size(); ++i)
        if (const auto k = Index(engine.properties[i].name); k && *k < stored.items.size())
          Merge(stored.items[*k], engine.properties[i].value, result.properties[i].value);
      return;
    }
    if (!SameKind(stored, engine)) return;
    MergeProperties(stored.properties, engine.properties, result.properties);
    for (size_t i = 0; i < engine.items.size() && i < stored.items.size(); ++i)
      Merge(stored.items[i], engine.items[i], result.items[i]);
  }

  // False only when a numbering that resolves both files tells the values apart under every such
  // numbering; without one, ReadsAs alone decides.
  bool MaySameValue(const AmfValue& stored, const AmfValue& engine) const {
    if (tables_.empty()) return true;
    for (const auto& [s, e] : tables_)
      if (Comparison(s, e, true).Equal(&stored, &engine)) return true;
    return false;
  }

  // The index an array member's name gives ("0", "12"; not "01" or "-1").
  static std::optional<size_t> Index(const std::string& name) {
    if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return std::nullopt;
    size_t k = 0;
    for (const char c : name) {
      if (c < '0' || c > '9') return std::nullopt;
      k = k * 10 + static_cast<size_t>(c - '0');
    }
    return k;
  }

  // Containers whose members can be matched: the same kind, or a typed object made plain.
  static bool SameKind(const AmfValue& stored, const AmfValue& engine) {
    if (stored.type == AmfType::TypedObject && engine.type == AmfType::Object) return true;
    if (stored.type != engine.type) return false;
    switch (engine.type) {
      case AmfType::TypedObject: return stored.text == engine.text;
      case AmfType::Object:
      case AmfType::EcmaArray:
      case AmfType::StrictArray: return true;
      default: return false;
    }
  }

  const SolFile& stored_;
  const SolFile& engine_;
  SolFile& result_;
  std::vector<std::pair<Table, Table>> tables_;
};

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
  FormKeeper keeper(stored, engine, result);
  keeper.MergeEntries();
  return result;
}

}  // namespace solformat
