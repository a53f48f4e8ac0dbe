/*
 * Compares the values of two stored shared-object files and rebuilds a file written by the
 * emulator so that each part equal to the stored file's keeps the stored form. NumberFile rebuilds
 * each file's object table so references can be followed. Comparison follows those references to
 * decide equality, either strictly or overlooking the changes the emulator's rewrite makes.
 * Builder walks the engine's entries in reading order, copying stored forms where Comparison finds
 * them equal, while keeping its own string, layout and object tables so every reference it writes
 * is valid. KeepStoredForms writes and rereads the result and falls back to the engine's file
 * whenever a step fails.
 */
#include "solformat/Amf3Values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace solformat {

namespace {

// ---- Numbering: the object table as a reader builds it ----------------------------------------

bool Tabled(Amf3Type t) {
  // Only these six kinds take a slot in the object table; strings have their own table and the
  // other kinds none.
  return t == Amf3Type::XmlDocument || t == Amf3Type::Date || t == Amf3Type::Array || t == Amf3Type::Object ||
         t == Amf3Type::Xml || t == Amf3Type::ByteArray;
}

// Built in one pass over a file by NumberFile; each pointer is into that file, so the file must
// outlive the numbering and stay unchanged.
struct Numbering {
  std::vector<const Amf3Value*> table;   // the values entered in the object table, in reading order
  // For example, an object at index 4 holding an array that holds one date has extent 3, covering
  // indices 4 to 6.
  std::vector<std::uint32_t> extent;     // per entry of the table: how many it and what it holds enter
  // Non-decreasing; an entry with no tabled value repeats the next entry's start.
  std::vector<std::uint32_t> entryStart; // per entry of the file: its first index
  // Maps a full (non-reference) value back to its table index; reference values are never entered.
  std::unordered_map<const Amf3Value*, std::uint32_t> index;

  // The first index of the entry that holds table entry i.
  std::uint32_t StartOf(std::uint32_t i) const {
    // upper_bound finds the first entry starting after i, and the one before it holds i; with
    // starts {0,3,3,7} and i=4 that is 3. Any entry that repeats a start holds no table entries,
    // so taking the last of equal starts is correct.
    const auto it = std::upper_bound(entryStart.begin(), entryStart.end(), i);
    return it == entryStart.begin() ? 0 : *(it - 1);
  }
};

// False when a reference names a value not yet begun.
bool Number(const Amf3Value& v, Numbering& n) {
  if (!Tabled(v.type)) return true;
  // A reference may name an ancestor still being visited, since each value enters the table before
  // its children; this is how cycles are written.
  if (v.reference) return *v.reference < n.table.size();
  const auto i = static_cast<std::uint32_t>(n.table.size());
  n.table.push_back(&v);
  n.extent.push_back(0);
  n.index.emplace(&v, i);
  // The visiting order (sealed, then members, then items) decides every index, so it must match
  // the order in which the values are read.
  for (const auto& s : v.sealed)
    if (!Number(s, n)) return false;
  for (const auto& m : v.members)
    if (!Number(m.value, n)) return false;
  for (const auto& item : v.items)
    if (!Number(item, n)) return false;
  // Counts the value itself plus everything its children entered, so [i, i + extent) is exactly
  // its subtree.
  n.extent[i] = static_cast<std::uint32_t>(n.table.size()) - i;
  return true;
}

std::optional<Numbering> NumberFile(const Amf3File& file) {
  Numbering n;
  for (const auto& entry : file.entries) {
    n.entryStart.push_back(static_cast<std::uint32_t>(n.table.size()));
    if (!Number(entry.value, n)) return std::nullopt;
  }
  return n;
}

// ---- XML as the emulator rewrites it -----------------------------------------------------------

void AppendUtf8(std::string& out, std::uint32_t c) {
  // Standard UTF-8 by code point range; for example 0xE9 gives C3 A9.
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | c >> 6));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | c >> 12));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | c >> 18));
    out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Entity and character references written out; an unknown one stays as it is.
std::string Decoded(std::string_view text) {
  static const std::pair<std::string_view, char> kNamed[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only an ampersand with a semicolon at most 10 characters on is taken as a reference;
    // anything else is copied byte by byte.
    const size_t semi = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    if (semi == std::string_view::npos || semi - i > 10) {
      out.push_back(text[i]);
      continue;
    }
    const std::string_view name = text.substr(i + 1, semi - i - 1);
    bool done = false;
    for (const auto& [entity, c] : kNamed)
      if (name == entity) {
        out.push_back(c);
        done = true;
      }
    if (!done && name.size() > 1 && name[0] == '#') {
      // Decimal or x/X hexadecimal; "&#x41;" gives 'A', and "&#;" or "&#x;" stay as written
      // because they have no digits.
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t c = 0;
      bool ok = !digits.empty();
      for (char d : digits) {
        const int v = d >= '0' && d <= '9' ? d - '0'
                      : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                      : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                    : -1;
        // The limit is checked before each multiply, so c never exceeds 0x10FFFF*16+15 and cannot
        // wrap; any out-of-range or non-digit character marks the whole reference unusable.
        ok = ok && v >= 0 && c < 0x110000;
        c = c * (hex ? 16 : 10) + static_cast<std::uint32_t>(std::max(v, 0));
      }
      if (ok && c < 0x110000) {
        AppendUtf8(out, c);
        done = true;
      }
    }
    if (!done) {
      // Kept verbatim, semicolon included, so an unknown entity or bad number is unchanged.
      out.append(text.substr(i, semi - i + 1));
    }
    // Moves to the semicolon; the loop's increment then steps past it.
    i = semi;
  }
  return out;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The XML's parts that the emulator's rewrite keeps, in order: elements and their attributes
// (values written out), trimmed text, CDATA sections, doctype. Nothing for text that is no XML
// this can take apart.
std::optional<std::vector<std::string>> XmlParts(std::string_view x) {
  // Each part is tagged by its first character: S start tag, A attribute, E end tag, T text, C
  // CDATA, D other declaration. The tags keep, for example, text "a" from matching an element
  // named "a".
  std::vector<std::string> parts;
  size_t i = 0;
  auto skipPast = [&](std::string_view end) {
    const size_t at = x.find(end, i);
    if (at == std::string_view::npos) return false;
    i = at + end.size();
    return true;
  };
  while (i < x.size()) {
    const std::string_view rest = x.substr(i);
    // Processing instructions and comments are skipped and yield no part, so they never affect a
    // comparison.
    if (rest.starts_with("<?")) {
      if (!skipPast("?>")) return std::nullopt;
    } else if (rest.starts_with("<!--")) {
      if (!skipPast("-->")) return std::nullopt;
    } else if (rest.starts_with("<![CDATA[")) {
      const size_t from = i + 9;
      if (!skipPast("]]>")) return std::nullopt;
      // After skipPast, i lies just past "]]>", so the content runs from the opening's end to i-3;
      // it is kept untrimmed and undecoded.
      parts.push_back("C" + std::string(x.substr(from, i - 3 - from)));
    } else if (rest.starts_with("<!")) {
      const size_t from = i;
      if (!skipPast(">")) return std::nullopt;
      parts.push_back("D" + std::string(x.substr(from, i - from)));
    } else if (rest.starts_with("</")) {
      const size_t from = i + 2;
      if (!skipPast(">")) return std::nullopt;
      // The name of an end tag is trimmed; nesting is not checked, so mismatched tags still yield
      // parts.
      parts.push_back("E" + std::string(Trimmed(x.substr(from, i - 1 - from))));
    } else if (rest.front() == '<') {
      size_t j = i + 1;
      while (j < x.size() && !IsSpace(x[j]) && x[j] != '/' && x[j] != '>') ++j;
      const std::string name(x.substr(i + 1, j - i - 1));
      if (name.empty()) return std::nullopt;
      parts.push_back("S" + name);
      for (;;) {
        while (j < x.size() && IsSpace(x[j])) ++j;
        if (j >= x.size()) return std::nullopt;
        if (x[j] == '>') {
          ++j;
          break;
        }
        if (x.substr(j).starts_with("/>")) {
          // A self-closing element yields the same S/E pair as an explicit end tag, so <a/> and
          // <a></a> compare equal.
          parts.push_back("E" + name);
          j += 2;
          break;
        }
        const size_t from = j;
        while (j < x.size() && !IsSpace(x[j]) && x[j] != '=' && x[j] != '>' && x[j] != '/') ++j;
        const std::string_view attribute = x.substr(from, j - from);
        while (j < x.size() && IsSpace(x[j])) ++j;
        if (attribute.empty() || j >= x.size() || x[j] != '=') return std::nullopt;
        ++j;
        while (j < x.size() && IsSpace(x[j])) ++j;
        if (j >= x.size() || (x[j] != '"' && x[j] != '\'')) return std::nullopt;
        // The value ends at the next quote of the same kind, so the other kind may appear inside
        // it.
        const size_t close = x.find(x[j], j + 1);
        if (close == std::string_view::npos) return std::nullopt;
        // Values are decoded, so "&amp;" and "&#38;" compare equal; attribute order stays
        // significant.
        parts.push_back("A" + std::string(attribute) + '=' + Decoded(x.substr(j + 1, close - j - 1)));
        j = close + 1;
      }
      i = j;
    } else {
      // find returns npos when no '<' follows, and min turns that into the end of the text.
      const size_t end = std::min(x.find('<', i), x.size());
      const std::string text = Decoded(x.substr(i, end - i));
      // Whitespace-only text yields no part, so indentation between elements never affects the
      // result.
      if (const auto t = Trimmed(text); !t.empty()) parts.push_back("T" + std::string(t));
      i = end;
    }
  }
  return parts;
}

bool SameXml(const std::string& a, const std::string& b) {
  // Equal bytes match even when XmlParts cannot parse them.
  if (a == b) return true;
  const auto pa = XmlParts(a);
  const auto pb = XmlParts(b);
  return pa && pb && *pa == *pb;
}

// ---- Comparison --------------------------------------------------------------------------------

double AsDouble(std::uint64_t bits) {
  double d = 0;
  // memcpy reinterprets the stored bits as a double.
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

bool SameNumber(std::uint64_t a, std::uint64_t b) {
  // Bits must match, so +0 and -0 differ, but any two NaNs match whatever their payloads.
  return a == b || (std::isnan(AsDouble(a)) && std::isnan(AsDouble(b)));
}

bool IsXml(Amf3Type t) { return t == Amf3Type::Xml || t == Amf3Type::XmlDocument; }

// A whole double written as the emulator writes an integer.
bool SameAsInteger(const Amf3Value& d, const Amf3Value& i) {
  const double value = AsDouble(d.bits);
  // A negative zero is refused, since the integer form cannot hold the sign; 5.0 matches 5 and 5.5
  // matches nothing.
  return value == static_cast<double>(i.integer) && !(value == 0 && std::signbit(value));
}

using Named = std::vector<std::pair<const std::string*, const Amf3Value*>>;

Named SortedByName(Named named) {
  // A stable sort keeps duplicate names in their original order, so paired lists still line up.
  std::stable_sort(named.begin(), named.end(), [](const auto& x, const auto& y) { return *x.first < *y.first; });
  return named;
}

Named MembersOf(const Amf3Value& v) {
  // Pairs sealed names with sealed values up to the shorter list, then adds the dynamic members,
  // giving one list by name in which sealed and dynamic members are alike.
  Named named;
  for (size_t i = 0; i < v.sealed.size() && i < v.traits.sealedNames.size(); ++i)
    named.push_back({&v.traits.sealedNames[i].text, &v.sealed[i]});
  for (const auto& m : v.members) named.push_back({&m.name.text, &m.value});
  return named;
}

// Compares two values, each read against its own file's table. Pairs already under comparison
// count as equal, so cycles through references end; any difference found makes the whole false.
class Comparison {
public:
  // With changes set, the emulator's rewrite is overlooked: integers against whole doubles, XML by
  // parts, members by name whatever their layout, and objects named from earlier entries against
  // undefined.
  Comparison(const Numbering& original, const Numbering& engine, bool changes)
      : original_(original), engine_(engine), changes_(changes) {}

  // aStart, bStart: the first table index of the entry each value lies in.
  bool Equal(const Amf3Value* a, std::uint32_t aStart, const Amf3Value* b, std::uint32_t bStart) {
    // An object reference to an earlier entry matches undefined here, since the engine wrote the
    // object the movie changed as undefined.
    if (changes_ && a->reference && a->type == Amf3Type::Object && *a->reference < aStart &&
        b->type == Amf3Type::Undefined)
      return true;
    // Resolving moves the start to the entry that holds the target, so later cross-entry checks
    // use that entry's start.
    if (a->reference) {
      aStart = original_.StartOf(*a->reference);
      a = original_.table[*a->reference];
    }
    if (b->reference) {
      bStart = engine_.StartOf(*b->reference);
      b = engine_.table[*b->reference];
    }
    if (changes_) {
      if (a->type == Amf3Type::Double && b->type == Amf3Type::Integer) return SameAsInteger(*a, *b);
      if (a->type == Amf3Type::Integer && b->type == Amf3Type::Double) return SameAsInteger(*b, *a);
      // Either stored XML kind may come back as Xml; the texts are then compared by the parts the
      // rewrite keeps.
      if (IsXml(a->type) && b->type == Amf3Type::Xml) return SameXml(a->text, b->text);
    }
    if (a->type != b->type) return false;
    switch (a->type) {
      case Amf3Type::Undefined:
      case Amf3Type::Null:
      case Amf3Type::False:
      case Amf3Type::True: return true;
      case Amf3Type::Integer: return a->integer == b->integer;
      case Amf3Type::Double:
      // Dates compare only their bits; dateHead is ignored.
      case Amf3Type::Date: return SameNumber(a->bits, b->bits);
      // Only text counts here, so a string written by reference equals the same text written in
      // full.
      case Amf3Type::String: return a->string.text == b->string.text;
      case Amf3Type::XmlDocument:
      case Amf3Type::Xml:
      case Amf3Type::ByteArray: return a->text == b->text;
      default: break;
    }
    // The set is never cleared, so a pair met again, whether through a cycle or shared from
    // another entry, counts as equal; a difference already makes the whole result false.
    if (!pending_.insert({a, b}).second) return true;
    // Deep or self-nesting values stop at four times the reader's depth limit and count as
    // unequal.
    if (++depth_ > kMaxDepth) return false;
    bool same = a->items.size() == b->items.size();
    for (size_t i = 0; same && i < a->items.size(); ++i) same = Equal(&a->items[i], aStart, &b->items[i], bStart);
    if (same && a->type == Amf3Type::Object) {
      same = a->traits.className.text == b->traits.className.text;
      // Strict mode also needs the same dynamic flag and the same sealed names in order; with
      // changes only the class alias must match.
      if (same && !changes_) {
        same = a->traits.dynamic == b->traits.dynamic && a->traits.sealedNames.size() == b->traits.sealedNames.size();
        for (size_t i = 0; same && i < a->traits.sealedNames.size(); ++i)
          same = a->traits.sealedNames[i].text == b->traits.sealedNames[i].text;
      }
    }
    if (same) {
      Named na, nb;
      // With changes, objects are compared member by member by name, so a member moved between
      // sealed and dynamic still matches.
      if (a->type == Amf3Type::Object && changes_) {
        na = MembersOf(*a);
        nb = MembersOf(*b);
      } else {
        // Sealed values have no names here and are matched by position, ahead of the named dynamic
        // members.
        for (size_t i = 0; i < a->sealed.size(); ++i) na.push_back({nullptr, &a->sealed[i]});
        for (size_t i = 0; i < b->sealed.size(); ++i) nb.push_back({nullptr, &b->sealed[i]});
        for (const auto& m : a->members) na.push_back({&m.name.text, &m.value});
        for (const auto& m : b->members) nb.push_back({&m.name.text, &m.value});
      }
      // Sorting by name makes member order irrelevant; strict mode keeps the written order.
      if (changes_) {
        na = SortedByName(std::move(na));
        nb = SortedByName(std::move(nb));
      }
      // Each pair must have both names absent, or both present and equal, before its values are
      // compared.
      same = na.size() == nb.size();
      for (size_t i = 0; same && i < na.size(); ++i)
        same = (na[i].first == nullptr ? nb[i].first == nullptr
                                       : nb[i].first != nullptr && *na[i].first == *nb[i].first) &&
               Equal(na[i].second, aStart, nb[i].second, bStart);
    }
    --depth_;
    return same;
  }

private:
  static constexpr int kMaxDepth = 4 * kMaxAmf3Depth;
  const Numbering& original_;
  const Numbering& engine_;
  bool changes_;
  std::set<std::pair<const Amf3Value*, const Amf3Value*>> pending_;
  int depth_ = 0;
};

// Pairs each entry of engine with the original entry of its name (by order when not changes).
std::optional<std::vector<size_t>> PairEntries(const Amf3File& original, const Amf3File& engine, bool changes) {
  // Entry counts must match; an entry added or dropped fails the pairing.
  if (original.entries.size() != engine.entries.size()) return std::nullopt;
  std::vector<size_t> pair(engine.entries.size());
  std::vector<bool> used(original.entries.size(), false);
  for (size_t j = 0; j < engine.entries.size(); ++j) {
    size_t i = j;
    // With changes, each engine entry takes the first unused stored entry of its name, so repeated
    // names pair in order.
    if (changes) {
      for (i = 0; i < original.entries.size(); ++i)
        if (!used[i] && original.entries[i].name.text == engine.entries[j].name.text) break;
      if (i == original.entries.size()) return std::nullopt;
    } else if (original.entries[i].name.text != engine.entries[j].name.text) {
      return std::nullopt;
    }
    used[i] = true;
    pair[j] = i;
  }
  return pair;
}

// ---- Keeping stored forms ----------------------------------------------------------------------

const Amf3Value* Resolved(const Amf3Value* v, const Numbering& n) {
  // A reference resolves one level only; a full value returns itself.
  return v->reference ? n.table[*v->reference] : v;
}

const Amf3Member* MemberNamed(const std::vector<Amf3Member>& members, const std::string& name) {
  // Returns the first match, so with a repeated name the later members are never found.
  for (const auto& m : members)
    if (m.name.text == name) return &m;
  return nullptr;
}

// A value of the other file that holds the member name (sealed or dynamic), or nothing.
const Amf3Value* MemberOf(const Amf3Value* v, const std::string& name) {
  if (!v) return nullptr;
  // Sealed members are searched before dynamic ones.
  for (size_t i = 0; i < v->sealed.size() && i < v->traits.sealedNames.size(); ++i)
    if (v->traits.sealedNames[i].text == name) return &v->sealed[i];
  const auto* m = MemberNamed(v->members, name);
  return m ? &m->value : nullptr;
}

bool SameLayout(const Amf3Traits& a, const Amf3Traits& b) {
  // Alias, dynamic flag and sealed names in order must all match, exactly the test for reusing a
  // layout reference.
  if (a.className.text != b.className.text || a.dynamic != b.dynamic || a.sealedNames.size() != b.sealedNames.size())
    return false;
  for (size_t i = 0; i < a.sealedNames.size(); ++i)
    if (a.sealedNames[i].text != b.sealedNames[i].text) return false;
  return true;
}

// Builds the result in reading order, so that every string, layout and object reference it writes
// names what the result's own tables hold at that point.
class Builder {
public:
  Builder(const Amf3File& stored, const Numbering& sn, const Amf3File& engine, const Numbering& en)
      : stored_(stored), sn_(sn), engine_(engine), en_(en) {}

  Amf3File Build() {
    // The header's fixed bytes and the name come from the engine.
    Amf3File out{engine_.fixed, engine_.name, {}};
    // Entries in the stored file's order, then the engine's new ones in its order.
    std::vector<std::pair<const Amf3Member*, const Amf3Member*>> order;  // engine, stored
    std::vector<bool> placed(engine_.entries.size(), false);
    // Each stored entry takes the first unplaced engine entry of its name, so stored order is
    // kept; entries found only in the engine follow in its order.
    for (const auto& s : stored_.entries)
      for (size_t j = 0; j < engine_.entries.size(); ++j)
        if (!placed[j] && engine_.entries[j].name.text == s.name.text) {
          placed[j] = true;
          order.push_back({&engine_.entries[j], &s});
          break;
        }
    for (size_t j = 0; j < engine_.entries.size(); ++j)
      if (!placed[j]) order.push_back({&engine_.entries[j], nullptr});
    for (const auto& [e, s] : order) {
      Amf3Member entry;
      // The stored name's form is used when there is one, so its string reference is kept where
      // the result's table allows.
      entry.name = String(s ? s->name : e->name);
      const Amf3Value* sv = s ? &s->value : nullptr;
      // Entries are built one by one in output order, so each one's string, layout and object
      // indices continue from the entry before.
      entry.value = Value(e->value, EntryStart(en_, engine_, e), sv, s ? EntryStart(sn_, stored_, s) : 0);
      out.entries.push_back(std::move(entry));
    }
    return out;
  }

  bool Failed() const { return failed_; }

private:
  static std::uint32_t EntryStart(const Numbering& n, const Amf3File& file, const Amf3Member* entry) {
    // entry must point into file.entries; its offset gives the entry's position in entryStart.
    return n.entryStart[static_cast<size_t>(entry - file.entries.data())];
  }

  Amf3String String(const Amf3String& s) {
    Amf3String out = s;
    // An empty string is always written in full, never as a reference, and never enters the table.
    if (s.text.empty()) {
      out.reference.reset();
      return out;
    }
    // A reference is kept only when the result's table already holds the text; the index becomes
    // the result's own.
    if (s.reference) {
      if (const auto it = stringIndex_.find(s.text); it != stringIndex_.end()) {
        out.reference = it->second;
        return out;
      }
      // Otherwise it is written in full, and the stored size, which measured an index, no longer
      // applies.
      out.reference.reset();
      out.size = 0;
    }
    // Every string written in full takes the next slot; emplace keeps the first index for a
    // repeated text, which names the same text.
    stringIndex_.emplace(s.text, strings_++);
    return out;
  }

  // The layout of from, by reference where the result's table holds it and from was so written.
  void Layout(Amf3Value& out, const Amf3Value& from) {
    out.traits = from.traits;
    out.traitsReference.reset();
    // A layout written in full stays in full, even when an equal one is already in the table.
    if (from.traitsReference)
      for (size_t i = 0; i < traits_.size(); ++i)
        if (SameLayout(traits_[i], from.traits)) {
          out.traitsReference = static_cast<std::uint32_t>(i);
          return;
        }
    // size measured a reference header; a full layout header may need another width.
    if (from.traitsReference) out.size = 0;
    // The alias and then each sealed name pass through String in the order they are written, so
    // the string table advances as a reader's would.
    out.traits.className = String(from.traits.className);
    for (auto& name : out.traits.sealedNames) name = String(name);
    // traits_ mirrors the result's layout table, so i above is the index a reader would assign.
    traits_.push_back(from.traits);
  }

  // Whether a stored value can be copied whole: each reference in it names a value it holds or a
  // stored value the result already holds.
  bool Copyable(const Amf3Value& v, std::uint32_t from, std::uint32_t to) const {
    // A tabled reference may point inside the copied subtree [from, to) or to a stored value the
    // result already holds; string references are always renumbered by String.
    if (v.reference && Tabled(v.type))
      return (*v.reference >= from && *v.reference < to) || storedAt_.contains(*v.reference);
    for (const auto& s : v.sealed)
      if (!Copyable(s, from, to)) return false;
    for (const auto& m : v.members)
      if (!Copyable(m.value, from, to)) return false;
    for (const auto& item : v.items)
      if (!Copyable(item, from, to)) return false;
    return true;
  }

  // A copy of v, which lies in the file numbered by n, with its references renumbered.
  Amf3Value Copy(const Amf3Value& v, const Numbering& n, std::unordered_map<std::uint32_t, std::uint32_t>& at) {
    Amf3Value out = v;
    // A string's own table entry is recomputed even though the value is copied as it stands.
    if (v.type == Amf3Type::String) out.string = String(v.string);
    if (!Tabled(v.type)) return out;
    if (v.reference) {
      const auto it = at.find(*v.reference);
      // A reference whose target the result does not hold sets failed_, and KeepStoredForms then
      // returns the engine's file.
      if (it == at.end()) {
        failed_ = true;
        return out;
      }
      out.reference = it->second;
      return out;
    }
    // The index is recorded before the children are copied, so a reference inside to this same
    // value, a cycle, finds it.
    at[n.index.at(&v)] = objects_++;
    // The layout comes after the object's own index and before its members, matching reading
    // order.
    if (v.type == Amf3Type::Object) Layout(out, v);
    for (size_t i = 0; i < v.sealed.size(); ++i) out.sealed[i] = Copy(v.sealed[i], n, at);
    for (size_t i = 0; i < v.members.size(); ++i) {
      out.members[i].name = String(v.members[i].name);
      out.members[i].value = Copy(v.members[i].value, n, at);
    }
    for (size_t i = 0; i < v.items.size(); ++i) out.items[i] = Copy(v.items[i], n, at);
    return out;
  }

  // The engine's value e, where each part equal to its stored counterpart s takes s's form.
  Amf3Value Value(const Amf3Value& e, std::uint32_t eStart, const Amf3Value* s, std::uint32_t sStart) {
    if (s) {
      // A fresh Comparison per call, so pairs marked pending during one value's check never decide
      // another's.
      Comparison comparison(sn_, en_, true);
      if (comparison.Equal(s, sStart, &e, eStart)) {
        // from and to are the stored value's own table range; a reference or an untabled value has
        // none, so only references already held can be copied.
        const bool tabled = Tabled(s->type) && !s->reference;
        const std::uint32_t from = tabled ? sn_.index.at(s) : 0;
        const std::uint32_t to = tabled ? from + sn_.extent[from] : 0;
        // The stored form is copied whole, inner references included, when every reference in it
        // can be renumbered.
        if (Copyable(*s, from, to)) return Copy(*s, sn_, storedAt_);
        // A reference whose value the result does not hold yet: that value, copied, where it can be.
        // Not for one the emulator read as undefined: the object it named is the movie's changed one.
        if (s->reference && e.type != Amf3Type::Undefined && !storedAt_.contains(*s->reference)) {
          const std::uint32_t at = *s->reference;
          if (Copyable(*sn_.table[at], at, at + sn_.extent[at])) return Copy(*sn_.table[at], sn_, storedAt_);
        }
      }
      // Otherwise the stored counterpart is resolved, moving its start to the entry that holds the
      // target, so parts can still be matched.
      if (s->reference) sStart = sn_.StartOf(*s->reference);
      s = Resolved(s, sn_);
    }
    // Only a full object or array with a stored counterpart of the same kind is merged part by
    // part; anything else is written in the engine's form. A copied engine reference needs its
    // target built from the engine side, or the build fails.
    if (e.reference || (e.type != Amf3Type::Object && e.type != Amf3Type::Array) || !s || s->type != e.type)
      return Copy(e, en_, engineAt_);
    Amf3Value out = e;
    // The stored header and closing-name widths are kept; the element counts come from the engine.
    out.size = s->size;
    out.endSize = s->endSize;
    // The object index is assigned before any child, as in Copy, so inner references line up.
    engineAt_[en_.index.at(&e)] = objects_++;
    if (e.type == Amf3Type::Object) {
      // The stored layout and member order where the class and its members are the same.
      bool storedLayout = s->traits.className.text == e.traits.className.text &&
                          s->traits.dynamic == e.traits.dynamic &&
                          s->traits.sealedNames.size() == e.traits.sealedNames.size();
      for (const auto& n : s->traits.sealedNames)
        storedLayout = storedLayout && std::any_of(e.traits.sealedNames.begin(), e.traits.sealedNames.end(),
                                                   [&n](const Amf3String& x) { return x.text == n.text; });
      Layout(out, storedLayout ? *s : e);
      const Amf3Traits& layout = storedLayout ? s->traits : e.traits;
      out.sealed.clear();
      // Sealed values follow the chosen layout's order, each taken by name from the engine's
      // object and matched by name against the stored one.
      for (const auto& n : layout.sealedNames)
        out.sealed.push_back(Value(*MemberOf(&e, n.text), eStart, MemberOf(s, n.text), sStart));
    }
    // For an array these are the associative members, built before the items as they are read.
    out.members = Members(e.members, eStart, s, sStart);
    // Dense items pair by position; items beyond the stored array's length get no counterpart.
    for (size_t i = 0; i < e.items.size(); ++i)
      out.items[i] = Value(e.items[i], eStart, i < s->items.size() ? &s->items[i] : nullptr, sStart);
    return out;
  }

  // Named members in the stored value's order, then the engine's new ones in its order.
  std::vector<Amf3Member> Members(const std::vector<Amf3Member>& em, std::uint32_t eStart, const Amf3Value* s,
                                  std::uint32_t sStart) {
    std::vector<const Amf3Member*> order;
    std::vector<bool> placed(em.size(), false);
    // For each stored member name, the first unplaced engine member of that name, so stored order
    // is kept; the engine's new members follow in its order.
    for (const auto& sm : s->members)
      for (size_t j = 0; j < em.size(); ++j)
        if (!placed[j] && em[j].name.text == sm.name.text) {
          placed[j] = true;
          order.push_back(&em[j]);
          break;
        }
    for (size_t j = 0; j < em.size(); ++j)
      if (!placed[j]) order.push_back(&em[j]);
    std::vector<Amf3Member> out;
    for (const auto* m : order) {
      const Amf3Member* sm = MemberNamed(s->members, m->name.text);
      Amf3Member member;
      // The stored name's string form is used when the stored object had this member as a dynamic
      // one.
      member.name = String(sm ? sm->name : m->name);
      // MemberOf also finds a sealed stored member, so a member that moved from sealed to dynamic
      // still keeps its stored value form.
      member.value = Value(m->value, eStart, MemberOf(s, m->name.text), sStart);
      out.push_back(std::move(member));
    }
    return out;
  }

  const Amf3File& stored_;
  const Numbering& sn_;
  const Amf3File& engine_;
  const Numbering& en_;
  // The result's string table: text to its first index, and strings_ counts every full write.
  std::unordered_map<std::string, std::uint32_t> stringIndex_;
  std::uint32_t strings_ = 0;
  // The result's layout and object tables, counted in writing order.
  std::vector<Amf3Traits> traits_;
  std::uint32_t objects_ = 0;
  // Where the result holds each stored and engine value copied or built, by its own table index.
  std::unordered_map<std::uint32_t, std::uint32_t> storedAt_, engineAt_;
  bool failed_ = false;
};

}  // namespace

bool SameValues(const Amf3File& original, const Amf3File& engine, bool changes) {
  // The shared object's name must match exactly in either mode.
  if (original.name != engine.name) return false;
  const auto a = NumberFile(original);
  const auto b = NumberFile(engine);
  const auto pair = PairEntries(original, engine, changes);
  if (!a || !b || !pair) return false;
  // One Comparison serves all entries, so pending_ spans them and a value shared across entries is
  // compared once.
  Comparison comparison(*a, *b, changes);
  for (size_t j = 0; j < engine.entries.size(); ++j) {
    const size_t i = (*pair)[j];
    if (!comparison.Equal(&original.entries[i].value, a->entryStart[i], &engine.entries[j].value, b->entryStart[j]))
      return false;
  }
  return true;
}

Amf3File KeepStoredForms(const Amf3File& stored, const Amf3File& engine) {
  const auto sn = NumberFile(stored);
  const auto en = NumberFile(engine);
  // A file with a reference to something not yet read cannot be rebuilt, so the engine's file is
  // returned unchanged.
  if (!sn || !en) return engine;
  Builder builder(stored, *sn, engine, *en);
  Amf3File result = builder.Build();
  if (builder.Failed()) return engine;
  // Whatever the forms, the result must read back as the engine's values.
  const auto again = ReadAmf3Sol(WriteAmf3Sol(result));
  if (!again || !SameValues(*again, engine, true)) return engine;
  // The reread file is returned, so its forms are those a later read would see.
  return *again;
}

}  // namespace solformat
