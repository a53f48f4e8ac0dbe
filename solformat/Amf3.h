// The stored file of a shared object written by an ActionScript 3 movie (".sol", AMF3 entries),
// read into values and written back. Everything the file says is kept: strings, class layouts
// (traits) and objects written as references stay references, each variable-length integer keeps
// the number of bytes it was written in, members keep their order. So writing what was read gives
// the same bytes.
//
//   00 BF, u32 length of the rest, "TCSO", 6 fixed bytes, u16 + name, u32 AMF version (3),
//   then entries until the end: an AMF3 string (the name), one AMF3 value, one 00 byte.
//
// The three reference tables (strings, objects, class layouts) run across the whole file, as the
// player writes it: a later entry may name a string, a layout or an object of an earlier one.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solformat {

enum class Amf3Type : std::uint8_t {
  Undefined = 0x00,
  Null = 0x01,
  False = 0x02,
  True = 0x03,
  Integer = 0x04,
  Double = 0x05,
  String = 0x06,
  XmlDocument = 0x07,
  Date = 0x08,
  Array = 0x09,
  Object = 0x0A,
  Xml = 0x0B,
  ByteArray = 0x0C,
};

// A string as the file holds it: its text, and whether it was written in full or as an index
// into the string table. size: bytes of its length-or-index field as written (0: the fewest).
struct Amf3String {
  std::string text;
  std::optional<std::uint32_t> reference;
  std::uint8_t size = 0;
};

struct Amf3Member;

// A class layout: its alias ("" for a plain object), whether it takes members beyond its sealed
// ones, and the sealed members' names.
struct Amf3Traits {
  Amf3String className;
  bool dynamic = false;
  std::vector<Amf3String> sealedNames;
};

struct Amf3Value {
  Amf3Type type = Amf3Type::Undefined;
  // XmlDocument, Date, Array, Object, Xml, ByteArray written as an index into the object table.
  std::optional<std::uint32_t> reference;
  std::uint8_t size = 0;       // bytes of the integer or of the header field as written (0: the fewest)
  std::int32_t integer = 0;    // Integer (29-bit signed)
  std::uint64_t bits = 0;      // Double, Date: the IEEE double as stored
  std::uint32_t dateHead = 1;  // Date: the header field (its bits above the first are unused)
  Amf3String string;           // String
  std::string text;            // XmlDocument, Xml, ByteArray: the bytes held
  // Object: its layout, written in full or as an index into the layout table.
  Amf3Traits traits;
  std::optional<std::uint32_t> traitsReference;
  std::vector<Amf3Value> sealed;    // Object: the sealed members' values, in the layout's order
  std::vector<Amf3Member> members;  // Object: dynamic members; Array: the associative part
  std::vector<Amf3Value> items;     // Array: the dense part
  std::uint8_t endSize = 0;         // Object (dynamic), Array: bytes of the closing empty name
};

struct Amf3Member {
  Amf3String name;
  Amf3Value value;
};

struct Amf3File {
  std::string fixed;  // the 6 bytes after "TCSO"
  std::string name;
  std::vector<Amf3Member> entries;
};

inline constexpr int kMaxAmf3Depth = 200;

// Nothing for anything but a whole, well-formed AMF3 stored file whose references all name
// something read before them. Externalizable objects (a class that writes its own bytes) and the
// vector and dictionary markers are refused: their bytes can't be taken apart without the class.
// Never reads outside the bytes, and allocates no more than the bytes can hold.
std::optional<Amf3File> ReadAmf3Sol(std::string_view bytes);
// Writes each form as it is held; a built file gives the shortest forms.
std::string WriteAmf3Sol(const Amf3File& file);

// The AMF version field of a stored file (0 or 3), or nothing when the bytes are no stored file.
std::optional<std::uint32_t> SolAmfVersion(std::string_view bytes);

}  // namespace solformat
