// Hand-written stored files for the reader-data tests: values built by name, written by the
// program's own writer (whose bytes the AMF0 tests pin against a player file).
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>

#include "solformat/Amf0.h"

namespace solbuilder {

using solformat::AmfProperty;
using solformat::AmfType;
using solformat::AmfValue;
using solformat::SolFile;

// Copies the double's raw bit pattern, so NaN payloads and minus zero stay distinct from other
// NaNs and from zero.
inline std::uint64_t Bits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
inline AmfValue Num(double d) {
  AmfValue v;
  v.type = AmfType::Number;
  v.bits = Bits(d);
  return v;
}
inline AmfValue Bool(bool b) {
  AmfValue v;
  v.type = AmfType::Boolean;
  v.boolean = b;
  return v;
}
inline AmfValue Text(const std::string& text, AmfType type = AmfType::String) {
  AmfValue v;
  v.type = type;
  v.text = text;
  return v;
}
inline AmfValue Xml(const std::string& text) { return Text(text, AmfType::Xml); }
// A value with no payload, such as Null or Undefined.
inline AmfValue Of(AmfType type) {
  AmfValue v;
  v.type = type;
  return v;
}
// The time goes in as raw bits and the zone as its own signed 16-bit field, so the two can differ
// independently.
inline AmfValue Date(double ms, std::int16_t zone) {
  AmfValue v;
  v.type = AmfType::Date;
  v.bits = Bits(ms);
  v.zone = zone;
  return v;
}
// The index is not checked here, so a reference that names no value is built as readily as one
// that does.
inline AmfValue Ref(std::uint16_t index) {
  AmfValue v;
  v.type = AmfType::Reference;
  v.reference = index;
  return v;
}
inline AmfValue Obj(std::initializer_list<AmfProperty> properties) {
  AmfValue v;
  v.type = AmfType::Object;
  v.properties = properties;
  return v;
}
// Built as a plain object, then retyped, with the class name kept in the text field.
inline AmfValue Typed(const std::string& className, std::initializer_list<AmfProperty> properties) {
  AmfValue v = Obj(properties);
  v.type = AmfType::TypedObject;
  v.text = className;
  return v;
}
// The count starts as the number of properties; a test may overwrite it so that it differs.
inline AmfValue Ecma(std::initializer_list<AmfProperty> properties) {
  AmfValue v = Obj(properties);
  v.type = AmfType::EcmaArray;
  v.count = static_cast<std::uint32_t>(properties.size());
  return v;
}
inline AmfValue Strict(std::initializer_list<AmfValue> items) {
  AmfValue v;
  v.type = AmfType::StrictArray;
  v.items = items;
  return v;
}

// The fixed six-byte field holds zero bytes, so its length is given; without it the string would
// end at the first zero.
inline SolFile File(const std::string& name, std::initializer_list<AmfProperty> entries) {
  return SolFile{std::string("\x00\x04\x00\x00\x00\x00", 6), name, entries};
}
// Serialised by the program's own writer, so these bytes follow whatever WriteSol produces.
inline std::string Sol(const std::string& name, std::initializer_list<AmfProperty> entries) {
  return solformat::WriteSol(File(name, entries));
}

// The sample book's counter file ("pwvsample01_reader", entry "opened" = 3), as the player
// wrote it.
inline const std::string kSampleBase64 =
    "AL8AAAA0VENTTwAEAAAAAAAScHd2c2FtcGxlMDFfcmVhZGVyAAAAAAAGb3BlbmVkAEAIAAAAAAAAAA==";
// The length 58 is given because the literal holds zero bytes; without it the string would end at
// the first one.
inline const std::string kSampleBytes = std::string(
    "\x00\xbf\x00\x00\x00\x34TCSO\x00\x04\x00\x00\x00\x00\x00\x12pwvsample01_reader\x00\x00\x00\x00"
    "\x00\x06opened\x00\x40\x08\x00\x00\x00\x00\x00\x00\x00",
    58);

}  // namespace solbuilder
