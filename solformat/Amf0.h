// The player's stored file of a shared object (".sol", AMF0 entries), read into values and
// written back. Everything the file says is kept (the six fixed header bytes, a number's exact
// bits, an ECMA array's count field, string or long string), so writing what was read gives the
// same bytes.
//
//   00 BF, u32 length of the rest, "TCSO", 6 fixed bytes, u16 + name, u32 AMF version (0),
//   then entries until the end: u16 + name, one AMF0 value, one 00 byte.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solformat {

enum class AmfType : std::uint8_t {
  Number = 0x00,
  Boolean = 0x01,
  String = 0x02,
  Object = 0x03,
  Null = 0x05,
  Undefined = 0x06,
  Reference = 0x07,
  EcmaArray = 0x08,
  StrictArray = 0x0A,
  Date = 0x0B,
  LongString = 0x0C,
  Xml = 0x0F,
  TypedObject = 0x10,
};

struct AmfProperty;

struct AmfValue {
  AmfType type = AmfType::Undefined;
  std::uint64_t bits = 0;        // Number, Date: the IEEE double as stored
  bool boolean = false;          // Boolean (any non-zero byte reads as true and is written as 1)
  std::int16_t zone = 0;         // Date: the time-zone field
  std::uint16_t reference = 0;   // Reference: the index it names
  std::uint32_t count = 0;       // EcmaArray: the count field as stored
  std::string text;              // String, LongString, Xml; TypedObject: the class name
  std::vector<AmfProperty> properties;  // Object, EcmaArray, TypedObject
  std::vector<AmfValue> items;          // StrictArray
};

struct AmfProperty {
  std::string name;
  AmfValue value;
};

struct SolFile {
  std::string fixed;  // the 6 bytes after "TCSO"
  std::string name;
  std::vector<AmfProperty> entries;
};

// Deepest nesting of values that is read; deeper files are refused (no movie nests so deep).
inline constexpr int kMaxAmfDepth = 200;

// Nothing for anything but a whole, well-formed AMF0 stored file (the length field must match).
// Never reads outside the bytes, whatever they hold.
std::optional<SolFile> ReadSol(std::string_view bytes);
std::string WriteSol(const SolFile& file);

// How references (marker 0x07) count the values before them. The AMF0 definition counts the
// complex values (objects, typed objects, ECMA and strict arrays); a writer may count every value
// instead. Both number in reading order, a container before what it holds.
enum class AmfNumbering { ComplexValues, EveryValue };
inline constexpr AmfNumbering kAmfNumberings[] = {AmfNumbering::ComplexValues, AmfNumbering::EveryValue};

}  // namespace solformat
