// AMF3 values built by name for the tests; strings, layouts and objects are written in full
// unless a test asks for a reference.
#pragma once
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "solformat/Amf3.h"

namespace amf3builder {

using solformat::Amf3File;
using solformat::Amf3Member;
using solformat::Amf3String;
using solformat::Amf3Type;
using solformat::Amf3Value;

inline Amf3Value Of(Amf3Type type) {
  Amf3Value v;
  v.type = type;
  return v;
}
inline Amf3Value Int(std::int32_t i) {
  Amf3Value v = Of(Amf3Type::Integer);
  v.integer = i;
  return v;
}
inline std::uint64_t Bits(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
inline Amf3Value Dbl(double d) {
  Amf3Value v = Of(Amf3Type::Double);
  v.bits = Bits(d);
  return v;
}
inline Amf3Value Date(double ms) {
  Amf3Value v = Of(Amf3Type::Date);
  v.bits = Bits(ms);
  return v;
}
inline Amf3Value Str(const std::string& text) {
  Amf3Value v = Of(Amf3Type::String);
  v.string.text = text;
  return v;
}
// A string written as an index into the string table, which must hold text there.
inline Amf3Value StrRef(const std::string& text, std::uint32_t index) {
  Amf3Value v = Str(text);
  v.string.reference = index;
  return v;
}
inline Amf3Value Bytes(Amf3Type type, const std::string& text) {
  Amf3Value v = Of(type);
  v.text = text;
  return v;
}
inline Amf3Value Xml(const std::string& text) { return Bytes(Amf3Type::Xml, text); }
inline Amf3Value XmlDoc(const std::string& text) { return Bytes(Amf3Type::XmlDocument, text); }
// A reference into the object table, written with the marker of the value it names.
inline Amf3Value Ref(Amf3Type type, std::uint32_t index) {
  Amf3Value v = Of(type);
  v.reference = index;
  return v;
}
inline Amf3Member Member(const std::string& name, Amf3Value value) {
  return {Amf3String{name, std::nullopt, 0}, std::move(value)};
}
// A plain object: dynamic members only.
inline Amf3Value Obj(std::initializer_list<Amf3Member> members) {
  Amf3Value v = Of(Amf3Type::Object);
  v.traits.dynamic = true;
  v.members = members;
  return v;
}
// A typed object with sealed members only, its layout in full or by reference.
inline Amf3Value Typed(const std::string& className, std::initializer_list<Amf3Member> sealed,
                       std::optional<std::uint32_t> traitsReference = std::nullopt) {
  Amf3Value v = Of(Amf3Type::Object);
  v.traits.className.text = className;
  for (const auto& m : sealed) {
    v.traits.sealedNames.push_back(m.name);
    v.sealed.push_back(m.value);
  }
  v.traitsReference = traitsReference;
  return v;
}
inline Amf3Value Arr(std::initializer_list<Amf3Value> items, std::initializer_list<Amf3Member> named = {}) {
  Amf3Value v = Of(Amf3Type::Array);
  v.items = items;
  v.members = named;
  return v;
}
inline Amf3File File(const std::string& name, std::initializer_list<Amf3Member> entries) {
  Amf3File f;
  f.fixed = std::string("\0\x04\0\0\0\0", 6);
  f.name = name;
  f.entries = entries;
  return f;
}

}  // namespace amf3builder
