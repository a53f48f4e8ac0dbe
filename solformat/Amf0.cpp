/*
 * Reads and writes the body of a version-0 stored file. ReadSol reads the header with
 * ReadSolHeader, then reads entries until the bytes end; each entry is a short name, one value and
 * a zero byte. ReadValue dispatches on the marker byte, and ReadProperties reads the members of
 * objects, typed objects and ECMA arrays. Depth grows by one for each member and item, and nesting
 * past kMaxAmfDepth is refused. WriteValue mirrors ReadValue case for case, so each field read is
 * written back in the same order; every multi-byte number is big-endian.
 */
#include "solformat/Amf0.h"

#include "solformat/SolHeader.h"

#include <algorithm>

namespace solformat {

namespace {

// Comes right after the empty name (u16 zero) that ends an object, typed object or ECMA array.
constexpr std::uint8_t kObjectEnd = 0x09;

using Reader = ByteReader;

// A u16 length, then that many bytes: 00 03 'a' 'b' 'c' gives "abc". 00 00 gives the empty text,
// which ReadProperties takes as the end of the members; out is untouched when either read fails.
bool ShortText(Reader& r, std::string& out) {
  std::uint16_t n = 0;
  std::string_view b;
  if (!r.BigEndian(2, n) || !r.Take(n, b)) return false;
  out.assign(b);
  return true;
}
// The same with a u32 length, for long strings and XML.
bool LongText(Reader& r, std::string& out) {
  std::uint32_t n = 0;
  std::string_view b;
  if (!r.BigEndian(4, n) || !r.Take(n, b)) return false;
  out.assign(b);
  return true;
}

// Declared ahead because ReadValue and ReadProperties call each other.
bool ReadValue(Reader& r, AmfValue& v, int depth);

// Properties up to the empty name and the object end marker.
bool ReadProperties(Reader& r, std::vector<AmfProperty>& properties, int depth) {
  for (;;) {
    AmfProperty p;
    if (!ShortText(r, p.name)) return false;
    if (p.name.empty()) {
      std::uint8_t end = 0;
      // After the empty name exactly one byte must follow and it must be 0x09; 00 00 05, for
      // example, fails the whole read.
      return r.U8(end) && end == kObjectEnd;
    }
    // Members are one level deeper, so a chain of nested objects reaches the depth limit.
    if (!ReadValue(r, p.value, depth + 1)) return false;
    properties.push_back(std::move(p));
  }
}

// Entries are read at depth 0 and each member or item adds one, so values at depths 0 to
// kMaxAmfDepth are read and anything deeper fails.
bool ReadValue(Reader& r, AmfValue& v, int depth) {
  if (depth > kMaxAmfDepth) return false;
  std::uint8_t marker = 0;
  if (!r.U8(marker)) return false;
  // Any byte is cast; markers with no case below fall through to the final false.
  v.type = static_cast<AmfType>(marker);
  switch (v.type) {
    case AmfType::Number:
      // The double's raw 64-bit pattern is kept, so NaN payloads and negative zero come back
      // unchanged.
      return r.BigEndian(8, v.bits);
    case AmfType::Boolean: {
      std::uint8_t b = 0;
      if (!r.U8(b)) return false;
      // Any non-zero byte reads as true, but 1 is written back, so a stored 02 does not survive a
      // rewrite.
      v.boolean = b != 0;
      return true;
    }
    case AmfType::String:
      return ShortText(r, v.text);
    case AmfType::LongString:
    case AmfType::Xml:
      return LongText(r, v.text);
    case AmfType::Null:
    case AmfType::Undefined:
      return true;
    case AmfType::Reference:
      return r.BigEndian(2, v.reference);
    case AmfType::Object:
      return ReadProperties(r, v.properties, depth);
    case AmfType::TypedObject:
      return ShortText(r, v.text) && ReadProperties(r, v.properties, depth);
    case AmfType::EcmaArray:
      // The count is kept only so it can be written back; the members still end at the empty name,
      // whatever the count says.
      return r.BigEndian(4, v.count) && ReadProperties(r, v.properties, depth);
    case AmfType::StrictArray: {
      std::uint32_t count = 0;
      if (!r.BigEndian(4, count)) return false;
      // Every item takes at least one byte: a count past the end is a lie, not a reason to reserve.
      if (count > r.Left()) return false;
      v.items.resize(count);
      for (auto& item : v.items)
        if (!ReadValue(r, item, depth + 1)) return false;
      return true;
    }
    case AmfType::Date: {
      std::uint16_t zone = 0;
      // An 8-byte double, then a 2-byte zone read unsigned and reinterpreted as signed: FF C4
      // becomes -60.
      if (!r.BigEndian(8, v.bits) || !r.BigEndian(2, zone)) return false;
      v.zone = static_cast<std::int16_t>(zone);
      return true;
    }
  }
  return false;  // movie clip, record set, AMF3 switch and unknown markers
}

// Takes 32 bits but writes only the low 16.
void PutU16(std::string& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v >> 8 & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}
void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift & 0xFF));
}
// Texts longer than their length field can say are cut: only a value built in memory can be so.
void PutShortText(std::string& out, const std::string& text) {
  // A 70000-byte text writes the length 0xFFFF and its first 65535 bytes.
  const size_t n = std::min<size_t>(text.size(), 0xFFFF);
  PutU16(out, static_cast<std::uint32_t>(n));
  out.append(text, 0, n);
}
void PutLongText(std::string& out, const std::string& text) {
  const size_t n = std::min<size_t>(text.size(), 0xFFFFFFFFu);
  PutU32(out, static_cast<std::uint32_t>(n));
  out.append(text, 0, n);
}

void WriteValue(std::string& out, const AmfValue& v);

void WriteProperties(std::string& out, const std::vector<AmfProperty>& properties) {
  for (const auto& p : properties) {
    PutShortText(out, p.name);
    WriteValue(out, p.value);
  }
  // The terminator ReadProperties expects: a zero-length name, then 0x09.
  PutU16(out, 0);
  out.push_back(static_cast<char>(kObjectEnd));
}

void WriteValue(std::string& out, const AmfValue& v) {
  out.push_back(static_cast<char>(v.type));
  switch (v.type) {
    case AmfType::Number: PutU64(out, v.bits); break;
    case AmfType::Boolean: out.push_back(v.boolean ? 1 : 0); break;
    case AmfType::String: PutShortText(out, v.text); break;
    case AmfType::LongString:
    case AmfType::Xml: PutLongText(out, v.text); break;
    case AmfType::Null:
    case AmfType::Undefined: break;
    case AmfType::Reference: PutU16(out, v.reference); break;
    case AmfType::Object: WriteProperties(out, v.properties); break;
    case AmfType::TypedObject:
      PutShortText(out, v.text);
      WriteProperties(out, v.properties);
      break;
    case AmfType::EcmaArray:
      // The stored count field is written, not the number of properties, so a file that was read
      // keeps its own count.
      PutU32(out, v.count);
      WriteProperties(out, v.properties);
      break;
    case AmfType::StrictArray:
      PutU32(out, static_cast<std::uint32_t>(v.items.size()));
      for (const auto& item : v.items) WriteValue(out, item);
      break;
    case AmfType::Date:
      PutU64(out, v.bits);
      PutU16(out, static_cast<std::uint16_t>(v.zone));
      break;
  }
}

}  // namespace

// Nothing unless the header parses with version 0. A failure in any entry discards the whole file,
// while zero entries give an empty file.
std::optional<SolFile> ReadSol(std::string_view bytes) {
  Reader r(bytes);
  const auto header = ReadSolHeader(r);
  if (!header || header->version != 0) return std::nullopt;
  SolFile file;
  file.fixed = header->fixed;
  file.name = header->name;
  while (!r.AtEnd()) {
    AmfProperty entry;
    std::uint8_t end = 1;
    // Each entry must be closed by a 00 byte; any other byte, or running out of bytes, fails.
    if (!ShortText(r, entry.name) || !ReadValue(r, entry.value, 0) || !r.U8(end) || end != 0) return std::nullopt;
    file.entries.push_back(std::move(entry));
  }
  return file;
}

// The entries are built first and then passed to WriteSolFile with version 0, the only version
// ReadSol accepts.
std::string WriteSol(const SolFile& file) {
  std::string entries;
  for (const auto& entry : file.entries) {
    PutShortText(entries, entry.name);
    WriteValue(entries, entry.value);
    entries.push_back('\0');
  }
  return WriteSolFile(file.fixed, file.name, 0, entries);
}

}  // namespace solformat
