// Whether bytes are a stored object, by the header of the player's stored-file format, which is
// the same for AMF0 and AMF3 files: 0x00 0xBF, the length of the rest (32 bits, big-endian),
// "TCSO", six bytes, the object's name (16-bit length, UTF-8), the AMF version (32 bits: 0 or 3).
#pragma once
#include <string>
#include <string_view>

namespace readerdata {

// True when the bytes begin with a well-formed header holding this name (UTF-8) and their length
// is the header's.
bool IsStoredObjectNamed(std::string_view bytes, std::string_view name);

}  // namespace readerdata
