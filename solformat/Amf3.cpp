/*
 * Reads and writes stored files of version 3, which hold AMF3 entries, and reports the version of
 * any stored file. FileReader keeps the tables that AMF3 references point into: strings, traits,
 * and a count of table-numbered values (dates, arrays, objects, XML and byte arrays), numbered as
 * their headers are read. Each value keeps both the reference it was read through and a copy of
 * what it names. The writer puts the reference back, and it keeps the byte size of each U29
 * header, so padded encodings survive a rewrite. Copies made through references are metered
 * against a byte ceiling.
 */
#include "solformat/Amf3.h"

#include "solformat/SolHeader.h"

#include <algorithm>

namespace solformat {

namespace {

// The largest 29-bit value; PutU29 masks every value to it.
constexpr std::uint32_t kU29Max = 0x1FFFFFFF;
// Texts and layouts named by reference are copied into every value that names them; a hostile
// file could name one long text millions of times, so the copies have a ceiling.
constexpr size_t kMaxCopiedBytes = size_t{64} << 20;
// Each copied name costs its length plus 32, so even empty names count: traits with an empty class
// name and no sealed names cost 32.
constexpr size_t kCopyCostPerName = 32;

using Reader = ByteReader;

// Seven bits a byte while the top bit says more follow; the fourth byte gives all eight.
bool U29(Reader& r, std::uint32_t& v, std::uint8_t& size) {
  v = 0;
  for (std::uint8_t i = 0; i < 4; ++i) {
    std::uint8_t b = 0;
    if (!r.U8(b)) return false;
    if (i == 3) {
      v = v << 8 | b;
      size = 4;
      return true;
    }
    v = v << 7 | (b & 0x7F);
    if (!(b & 0x80)) {
      size = i + 1;
      return true;
    }
  }
  return false;
}

class FileReader {
public:
  explicit FileReader(Reader& r) : r_(r) {}

  // Low bit 0 means a reference to string-table index head>>1, otherwise inline text of length
  // head>>1: head 0x07 is three inline bytes, head 0x04 is table entry 2.
  bool String(Amf3String& s) {
    std::uint32_t head = 0;
    if (!U29(r_, head, s.size)) return false;
    if (!(head & 1)) {
      const std::uint32_t index = head >> 1;
      // The referenced text's length is charged to the copy ceiling before it is copied.
      if (index >= strings_.size() || !Copied(strings_[index].size())) return false;
      s.reference = index;
      s.text = strings_[index];
      return true;
    }
    std::string_view text;
    if (!r_.Take(head >> 1, text)) return false;
    s.text.assign(text);
    // The empty string is never entered in the table.
    if (!text.empty()) strings_.push_back(s.text);
    return true;
  }

  // Depth is counted as in AMF0; values deeper than kMaxAmf3Depth fail.
  bool Value(Amf3Value& v, int depth) {
    if (depth > kMaxAmf3Depth) return false;
    std::uint8_t marker = 0;
    if (!r_.U8(marker)) return false;
    v.type = static_cast<Amf3Type>(marker);
    switch (v.type) {
      case Amf3Type::Undefined:
      case Amf3Type::Null:
      case Amf3Type::False:
      case Amf3Type::True:
        return true;
      case Amf3Type::Integer: {
        std::uint32_t u = 0;
        if (!U29(r_, u, v.size)) return false;
        // Sign-extends the 29-bit value from bit 28: 0x1FFFFFFF becomes -1 and 0x10000000 becomes
        // -268435456.
        v.integer = static_cast<std::int32_t>(u & 0x10000000 ? u | 0xE0000000u : u);
        return true;
      }
      case Amf3Type::Double:
        return r_.BigEndian(8, v.bits);
      case Amf3Type::String:
        return String(v.string);
      case Amf3Type::XmlDocument:
      case Amf3Type::Xml:
      case Amf3Type::ByteArray: {
        std::uint32_t head = 0;
        if (!Head(v, head)) return false;
        // A reference carries no body, so text stays empty.
        if (v.reference) return true;
        std::string_view bytes;
        if (!r_.Take(head >> 1, bytes)) return false;
        v.text.assign(bytes);
        return true;
      }
      case Amf3Type::Date: {
        std::uint32_t head = 0;
        if (!Head(v, head)) return false;
        if (v.reference) return true;
        // The whole header is kept, including the bits above the flag, so it is written back as
        // read.
        v.dateHead = head;
        return r_.BigEndian(8, v.bits);
      }
      case Amf3Type::Array:
        return Array(v, depth);
      case Amf3Type::Object:
        return Object(v, depth);
    }
    return false;  // vectors, dictionary and unknown markers
  }

private:
  // The header of a value that enters the object table: a reference to one read before (or still
  // being read), or the value itself, numbered before anything it holds.
  bool Head(Amf3Value& v, std::uint32_t& head) {
    if (!U29(r_, head, v.size)) return false;
    if (!(head & 1)) {
      // The index must be below the count of values numbered so far. That count includes
      // containers still being read, so a member may name its own parent.
      if ((head >> 1) >= objects_) return false;
      v.reference = head >> 1;
      return true;
    }
    // Numbered here, before its body is read, so everything inside gets a later number.
    ++objects_;
    return true;
  }

  // Names up to the empty one.
  bool Members(std::vector<Amf3Member>& members, std::uint8_t& endSize, int depth) {
    for (;;) {
      Amf3Member m;
      if (!String(m.name)) return false;
      if (m.name.text.empty()) {
        // The size of the empty name's header (01, or a padded form) is kept for the writer.
        endSize = m.name.size;
        return true;
      }
      if (!Value(m.value, depth + 1)) return false;
      members.push_back(std::move(m));
    }
  }

  // The order is the dense count (head>>1), the named members up to the empty name, then the
  // counted items; PutValue writes them in the same order.
  bool Array(Amf3Value& v, int depth) {
    std::uint32_t head = 0;
    if (!Head(v, head)) return false;
    if (v.reference) return true;
    const std::uint32_t count = head >> 1;
    // Every item takes at least one byte: a count past the end is a lie, not a reason to reserve.
    if (count > r_.Left() || !Members(v.members, v.endSize, depth)) return false;
    v.items.resize(count);
    for (auto& item : v.items)
      if (!Value(item, depth + 1)) return false;
    return true;
  }

  // Head bit 0 (inline) was checked by Head. Bit 1 set means inline traits, otherwise head>>2 is a
  // traits-table index; bit 2 means externalizable and is refused, bit 3 means dynamic, and
  // head>>4 is the number of sealed names. 0x0B is inline, dynamic, with no sealed names.
  bool Object(Amf3Value& v, int depth) {
    std::uint32_t head = 0;
    if (!Head(v, head)) return false;
    if (v.reference) return true;
    if (!(head & 2)) {
      const std::uint32_t index = head >> 2;
      // Copying the referenced traits costs their names, as Cost counts them.
      if (index >= traits_.size() || !Copied(Cost(traits_[index]))) return false;
      v.traitsReference = index;
      v.traits = traits_[index];
    } else {
      if (head & 4) return false;  // externalizable: its bytes are the class's own
      v.traits.dynamic = (head & 8) != 0;
      const std::uint32_t count = head >> 4;
      // Each sealed name takes at least one byte, so a count past the remaining bytes fails before
      // any resize.
      if (count > r_.Left() || !String(v.traits.className)) return false;
      v.traits.sealedNames.resize(count);
      for (auto& name : v.traits.sealedNames)
        if (!String(name)) return false;
      // The traits are entered once their names are read and before the member values, so an
      // object inside can already refer to them.
      traits_.push_back(v.traits);
    }
    // One value for each sealed name, in order, then named members only when the traits are
    // dynamic.
    v.sealed.resize(v.traits.sealedNames.size());
    for (auto& member : v.sealed)
      if (!Value(member, depth + 1)) return false;
    return !v.traits.dynamic || Members(v.members, v.endSize, depth);
  }

  static size_t Cost(const Amf3Traits& t) {
    size_t cost = t.className.text.size() + kCopyCostPerName;
    for (const auto& name : t.sealedNames) cost += name.text.size() + kCopyCostPerName;
    return cost;
  }
  // The total runs over the whole file: the copy that crosses 64 MiB fails, and so does every
  // later one.
  bool Copied(size_t n) {
    copied_ += n;
    return copied_ <= kMaxCopiedBytes;
  }

  Reader& r_;
  std::vector<std::string> strings_;
  std::vector<Amf3Traits> traits_;
  std::uint32_t objects_ = 0;
  size_t copied_ = 0;
};

// A size below the fewest bytes needed, such as 0 in a value built in memory, is raised to that
// fewest. Value 1 with size 2 writes 80 01.
void PutU29(std::string& out, std::uint32_t v, std::uint8_t size) {
  v &= kU29Max;
  const std::uint8_t fewest = v < 0x80 ? 1 : v < 0x4000 ? 2 : v < 0x200000 ? 3 : 4;
  size = std::clamp<std::uint8_t>(size, fewest, 4);
  if (size == 4) {
    // The four-byte form carries bits 28–22, 21–15 and 14–8 with the top bit set, and bits 7–0
    // whole, matching U29's fourth byte.
    out.push_back(static_cast<char>(v >> 22 | 0x80));
    out.push_back(static_cast<char>((v >> 15 & 0x7F) | 0x80));
    out.push_back(static_cast<char>((v >> 8 & 0x7F) | 0x80));
    out.push_back(static_cast<char>(v & 0xFF));
    return;
  }
  for (int k = size - 1; k >= 0; --k)
    out.push_back(static_cast<char>((v >> (7 * k) & 0x7F) | (k ? 0x80 : 0)));
}

void PutBigEndian(std::string& out, std::uint64_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}

// Texts longer than a length field can say are cut: only a value built in memory can be so.
std::string_view Sayable(const std::string& text) {
  // kU29Max>>1 is the longest length that fits beside the inline flag bit.
  return std::string_view(text).substr(0, std::min<size_t>(text.size(), kU29Max >> 1));
}

void PutString(std::string& out, const Amf3String& s) {
  // A set reference is written instead of the text, with the size it was read with.
  if (s.reference) return PutU29(out, *s.reference << 1, s.size);
  const auto text = Sayable(s.text);
  PutU29(out, static_cast<std::uint32_t>(text.size()) << 1 | 1, s.size);
  out += text;
}

void PutValue(std::string& out, const Amf3Value& v);

void PutMembers(std::string& out, const std::vector<Amf3Member>& members, std::uint8_t endSize) {
  for (const auto& m : members) {
    PutString(out, m.name);
    PutValue(out, m.value);
  }
  // The empty name that ends the members: length 0 with the inline flag.
  PutU29(out, 1, endSize);
}

void PutValue(std::string& out, const Amf3Value& v) {
  out.push_back(static_cast<char>(v.type));
  switch (v.type) {
    case Amf3Type::Undefined:
    case Amf3Type::Null:
    case Amf3Type::False:
    case Amf3Type::True:
      return;
    case Amf3Type::Integer:
      // Masked to 29 bits by PutU29, so -1 writes 0x1FFFFFFF, which reads back as -1.
      return PutU29(out, static_cast<std::uint32_t>(v.integer), v.size);
    case Amf3Type::Double:
      return PutBigEndian(out, v.bits, 8);
    case Amf3Type::String:
      return PutString(out, v.string);
    default:
      break;
  }
  // For the table-numbered types, a reference is written alone, with no body.
  if (v.reference) return PutU29(out, *v.reference << 1, v.size);
  switch (v.type) {
    case Amf3Type::XmlDocument:
    case Amf3Type::Xml:
    case Amf3Type::ByteArray: {
      const auto text = Sayable(v.text);
      PutU29(out, static_cast<std::uint32_t>(text.size()) << 1 | 1, v.size);
      out += text;
      return;
    }
    case Amf3Type::Date:
      // Setting bit 0 keeps the inline flag even when dateHead is 0.
      PutU29(out, v.dateHead | 1, v.size);
      return PutBigEndian(out, v.bits, 8);
    case Amf3Type::Array:
      PutU29(out, static_cast<std::uint32_t>(v.items.size()) << 1 | 1, v.size);
      PutMembers(out, v.members, v.endSize);
      for (const auto& item : v.items) PutValue(out, item);
      return;
    case Amf3Type::Object: {
      if (v.traitsReference) {
        // A traits reference: index<<2 with bit 1 clear and bit 0 set.
        PutU29(out, *v.traitsReference << 2 | 1, v.size);
      } else {
        const auto count = static_cast<std::uint32_t>(v.traits.sealedNames.size());
        // Inline traits: count<<4, bit 3 if dynamic, then bits 1 and 0.
        PutU29(out, count << 4 | (v.traits.dynamic ? 8 : 0) | 3, v.size);
        PutString(out, v.traits.className);
        for (const auto& name : v.traits.sealedNames) PutString(out, name);
      }
      for (const auto& member : v.sealed) PutValue(out, member);
      if (v.traits.dynamic) PutMembers(out, v.members, v.endSize);
      return;
    }
    default:
      return;
  }
}

}  // namespace

// Version 3 only. A single FileReader serves every entry, so its tables span the file: a later
// entry can refer to strings, including entry names, or traits from an earlier one.
std::optional<Amf3File> ReadAmf3Sol(std::string_view bytes) {
  Reader r(bytes);
  const auto header = ReadSolHeader(r);
  if (!header || header->version != 3) return std::nullopt;
  Amf3File file{header->fixed, header->name, {}};
  FileReader reader(r);
  while (!r.AtEnd()) {
    Amf3Member entry;
    std::uint8_t end = 1;
    if (!reader.String(entry.name) || !reader.Value(entry.value, 0) || !r.U8(end) || end != 0) return std::nullopt;
    file.entries.push_back(std::move(entry));
  }
  return file;
}

std::string WriteAmf3Sol(const Amf3File& file) {
  std::string entries;
  for (const auto& entry : file.entries) {
    PutString(entries, entry.name);
    PutValue(entries, entry.value);
    entries.push_back('\0');
  }
  return WriteSolFile(file.fixed, file.name, 3, entries);
}

// Returns the version field from the header without reading any entries, or nothing when the
// header does not parse.
std::optional<std::uint32_t> SolAmfVersion(std::string_view bytes) {
  Reader r(bytes);
  const auto header = ReadSolHeader(r);
  if (!header) return std::nullopt;
  return header->version;
}

}  // namespace solformat
