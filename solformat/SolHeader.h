// The header every stored file starts with, whatever its AMF version: 00 BF, the length of the
// rest, "TCSO", six fixed bytes, the object's name (16-bit length) and the AMF version (32 bits).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "solformat/ByteReader.h"

namespace solformat {

struct SolHeader {
  std::string fixed;  // the six bytes after "TCSO"
  std::string name;
  std::uint32_t version = 0;
};

// Reads the header, leaving r at the first entry; nothing when it is not one or the length
// field does not give the rest of the bytes.
std::optional<SolHeader> ReadSolHeader(ByteReader& r);

// A whole file: the header (fixed bytes padded or cut to six, the name cut to 65,535 bytes) and
// the entries' bytes.
std::string WriteSolFile(const std::string& fixed, std::string_view name, std::uint32_t version,
                         std::string_view entries);

}  // namespace solformat
