// Whether bytes are a stored object, by the header of the player's stored-file format.
#include "readerdata/StoredObject.h"

#include "solformat/SolHeader.h"

namespace readerdata {

bool IsStoredObjectNamed(std::string_view bytes, std::string_view name) {
  solformat::ByteReader r(bytes);
  const auto header = solformat::ReadSolHeader(r);
  return header && header->name == name && (header->version == 0 || header->version == 3);
}

}  // namespace readerdata
