// Whether bytes are a stored object, by the header of the player's stored-file format.
#include "readerdata/StoredObject.h"

#include <cstdint>

namespace readerdata {

namespace {

std::uint32_t Big(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = 0; i < size; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

bool IsStoredObjectNamed(std::string_view bytes, std::string_view name) {
  constexpr std::size_t kNameAt = 18;
  if (bytes.size() < kNameAt || bytes[0] != '\0' || static_cast<unsigned char>(bytes[1]) != 0xBF) return false;
  if (Big(bytes, 2, 4) != bytes.size() - 6 || bytes.substr(6, 4) != "TCSO") return false;
  const std::size_t length = Big(bytes, 16, 2);
  if (bytes.size() < kNameAt + length + 4 || bytes.substr(kNameAt, length) != name) return false;
  const std::uint32_t version = Big(bytes, kNameAt + length, 4);
  return version == 0 || version == 3;
}

}  // namespace readerdata
