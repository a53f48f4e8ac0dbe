/*
 * Reads and writes the header shared by every stored file. ReadSolHeader checks the signature, the
 * length and the type, and leaves the reader at the entries; WriteSolFile builds the body first so
 * that its length can go in front of it.
 */
#include "solformat/SolHeader.h"

#include <algorithm>

namespace solformat {

namespace {

constexpr std::string_view kSignature("\x00\xBF", 2);
constexpr std::string_view kType = "TCSO";

void PutBigEndian(std::string& out, std::uint64_t v, int bytes) {
  // Most significant byte first: v 0x0102 with bytes 2 gives 01 02.
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<SolHeader> ReadSolHeader(ByteReader& r) {
  std::string_view signature, type, fixed, name;
  std::uint32_t length = 0, version = 0;
  std::uint16_t nameLength = 0;
  if (!r.Take(2, signature) || signature != kSignature) return std::nullopt;
  // The length must equal exactly what follows it, so both trailing and missing bytes are refused.
  if (!r.BigEndian(4, length) || length != r.Left()) return std::nullopt;
  if (!r.Take(4, type) || type != kType || !r.Take(6, fixed)) return std::nullopt;
  if (!r.BigEndian(2, nameLength) || !r.Take(nameLength, name) || !r.BigEndian(4, version)) return std::nullopt;
  return SolHeader{std::string(fixed), std::string(name), version};
}

std::string WriteSolFile(const std::string& fixed, std::string_view name, std::uint32_t version,
                         std::string_view entries) {
  std::string body(kType);
  std::string six = fixed;
  six.resize(6, '\0');
  body += six;
  // Cut so that the name's size fits in the 16-bit field.
  name = name.substr(0, std::min<size_t>(name.size(), 0xFFFF));
  PutBigEndian(body, name.size(), 2);
  body += name;
  PutBigEndian(body, version, 4);
  body += entries;
  std::string out(kSignature);
  PutBigEndian(out, body.size(), 4);
  return out + body;
}

}  // namespace solformat
