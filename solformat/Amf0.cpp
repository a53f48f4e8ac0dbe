#include "solformat/Amf0.h"

#include <algorithm>

namespace solformat {

namespace {

constexpr std::uint8_t kObjectEnd = 0x09;

class Reader {
public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ == bytes_.size(); }
  size_t Left() const { return bytes_.size() - pos_; }

  bool Take(size_t n, std::string_view& out) {
    if (Left() < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(std::uint8_t& v) {
    std::string_view b;
    if (!Take(1, b)) return false;
    v = static_cast<std::uint8_t>(b[0]);
    return true;
  }
  bool U16(std::uint16_t& v) {
    std::string_view b;
    if (!Take(2, b)) return false;
    v = static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[0]) << 8 | static_cast<std::uint8_t>(b[1]));
    return true;
  }
  bool U32(std::uint32_t& v) {
    std::string_view b;
    if (!Take(4, b)) return false;
    v = 0;
    for (char c : b) v = v << 8 | static_cast<std::uint8_t>(c);
    return true;
  }
  bool U64(std::uint64_t& v) {
    std::string_view b;
    if (!Take(8, b)) return false;
    v = 0;
    for (char c : b) v = v << 8 | static_cast<std::uint8_t>(c);
    return true;
  }
  bool ShortText(std::string& out) {
    std::uint16_t n = 0;
    std::string_view b;
    if (!U16(n) || !Take(n, b)) return false;
    out.assign(b);
    return true;
  }
  bool LongText(std::string& out) {
    std::uint32_t n = 0;
    std::string_view b;
    if (!U32(n) || !Take(n, b)) return false;
    out.assign(b);
    return true;
  }

private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

bool ReadValue(Reader& r, AmfValue& v, int depth);

// Properties up to the empty name and the object end marker.
bool ReadProperties(Reader& r, std::vector<AmfProperty>& properties, int depth) {
  for (;;) {
    AmfProperty p;
    if (!r.ShortText(p.name)) return false;
    if (p.name.empty()) {
      std::uint8_t end = 0;
      return r.U8(end) && end == kObjectEnd;
    }
    if (!ReadValue(r, p.value, depth + 1)) return false;
    properties.push_back(std::move(p));
  }
}

bool ReadValue(Reader& r, AmfValue& v, int depth) {
  if (depth > kMaxAmfDepth) return false;
  std::uint8_t marker = 0;
  if (!r.U8(marker)) return false;
  v.type = static_cast<AmfType>(marker);
  switch (v.type) {
    case AmfType::Number:
      return r.U64(v.bits);
    case AmfType::Boolean: {
      std::uint8_t b = 0;
      if (!r.U8(b)) return false;
      v.boolean = b != 0;
      return true;
    }
    case AmfType::String:
      return r.ShortText(v.text);
    case AmfType::LongString:
    case AmfType::Xml:
      return r.LongText(v.text);
    case AmfType::Null:
    case AmfType::Undefined:
      return true;
    case AmfType::Reference:
      return r.U16(v.reference);
    case AmfType::Object:
      return ReadProperties(r, v.properties, depth);
    case AmfType::TypedObject:
      return r.ShortText(v.text) && ReadProperties(r, v.properties, depth);
    case AmfType::EcmaArray:
      return r.U32(v.count) && ReadProperties(r, v.properties, depth);
    case AmfType::StrictArray: {
      std::uint32_t count = 0;
      if (!r.U32(count)) return false;
      // Every item takes at least one byte: a count past the end is a lie, not a reason to reserve.
      if (count > r.Left()) return false;
      v.items.resize(count);
      for (auto& item : v.items)
        if (!ReadValue(r, item, depth + 1)) return false;
      return true;
    }
    case AmfType::Date: {
      std::uint16_t zone = 0;
      if (!r.U64(v.bits) || !r.U16(zone)) return false;
      v.zone = static_cast<std::int16_t>(zone);
      return true;
    }
  }
  return false;  // movie clip, record set, AMF3 switch and unknown markers
}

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

constexpr char kSignature[] = "\x00\xBF";
constexpr char kType[] = "TCSO";

}  // namespace

std::optional<SolFile> ReadSol(std::string_view bytes) {
  Reader r(bytes);
  std::string_view signature, type, fixed;
  std::uint32_t length = 0, version = 0;
  if (!r.Take(2, signature) || signature != std::string_view(kSignature, 2)) return std::nullopt;
  if (!r.U32(length) || length != r.Left()) return std::nullopt;
  if (!r.Take(4, type) || type != kType || !r.Take(6, fixed)) return std::nullopt;
  SolFile file;
  file.fixed.assign(fixed);
  if (!r.ShortText(file.name) || !r.U32(version) || version != 0) return std::nullopt;
  while (!r.AtEnd()) {
    AmfProperty entry;
    std::uint8_t end = 1;
    if (!r.ShortText(entry.name) || !ReadValue(r, entry.value, 0) || !r.U8(end) || end != 0) return std::nullopt;
    file.entries.push_back(std::move(entry));
  }
  return file;
}

std::string WriteSol(const SolFile& file) {
  std::string body = kType;
  std::string fixed = file.fixed;
  fixed.resize(6, '\0');
  body += fixed;
  PutShortText(body, file.name);
  PutU32(body, 0);
  for (const auto& entry : file.entries) {
    PutShortText(body, entry.name);
    WriteValue(body, entry.value);
    body.push_back('\0');
  }
  std::string out(kSignature, 2);
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

}  // namespace solformat
