// AMF3 bytes written by hand, as the player writes a shared object of an ActionScript 3 movie:
// each function gives the bytes of one piece, and the case itself says where the player writes a
// reference (to a string, an object or a class layout) instead of the value, since the player's
// three reference tables run across the whole file, entry names included.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace amf3bytes {

// The variable-length unsigned 29-bit integer: 7 bits a byte with a continuation bit, the fourth
// byte whole.
inline std::string U29(std::uint32_t n) {
  std::string out;
  if (n < 0x80) {
    out += static_cast<char>(n);
  } else if (n < 0x4000) {
    out += static_cast<char>(0x80 | (n >> 7));
    out += static_cast<char>(n & 0x7F);
  } else if (n < 0x200000) {
    out += static_cast<char>(0x80 | (n >> 14));
    out += static_cast<char>(0x80 | ((n >> 7) & 0x7F));
    out += static_cast<char>(n & 0x7F);
  } else {
    out += static_cast<char>(0x80 | (n >> 22));
    out += static_cast<char>(0x80 | ((n >> 15) & 0x7F));
    out += static_cast<char>(0x80 | ((n >> 8) & 0x7F));
    out += static_cast<char>(n & 0xFF);
  }
  return out;
}

// A string without its marker (entry names, member names, class names): the text, or a reference
// to the n-th string of the table (the empty string is never in it).
inline std::string Name(const std::string& utf8) { return U29(static_cast<std::uint32_t>(utf8.size()) << 1 | 1) + utf8; }
inline std::string NameRef(std::uint32_t index) { return U29(index << 1); }

inline std::string Undefined() { return std::string(1, '\0'); }
inline std::string Null() { return "\x01"; }
inline std::string Bool(bool b) { return b ? "\x03" : "\x02"; }
inline std::string Int(std::uint32_t n) { return "\x04" + U29(n & 0x1FFFFFFF); }
inline std::string Double(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  std::string out = "\x05";
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((bits >> shift) & 0xFF);
  return out;
}
inline std::string String(const std::string& utf8) { return "\x06" + Name(utf8); }
inline std::string StringRef(std::uint32_t index) { return "\x06" + NameRef(index); }
inline std::string Date(double ms) { return "\x08" + U29(1) + Double(ms).substr(1); }
// XML of ActionScript 3 (E4X) and the older XMLDocument: both are objects of the object table.
inline std::string Xml(const std::string& utf8) { return "\x0B" + Name(utf8); }
inline std::string XmlDocument(const std::string& utf8) { return "\x07" + Name(utf8); }
inline std::string ByteArray(const std::string& bytes) { return "\x0C" + Name(bytes); }
// A reference to the n-th object of the object table (arrays, objects, dates, XML, byte arrays),
// under the marker of its kind.
inline std::string ObjectRef(char marker, std::uint32_t index) { return std::string(1, marker) + U29(index << 1); }

// A dense array's head (its items follow, written by the caller), without associative members.
inline std::string ArrayHead(std::uint32_t count) { return "\x09" + U29(count << 1 | 1) + "\x01"; }

// An object with its class layout written in full: sealed members' names follow (by the caller,
// as Name or NameRef), then their values, then, when dynamic, name-value pairs ended by End().
inline std::string ObjectHead(std::uint32_t sealed, bool dynamic) {
  return "\x0A" + U29(sealed << 4 | (dynamic ? 0x08 : 0) | 0x03);
}
// An object whose class layout is the n-th of the layout table; its values follow.
inline std::string ObjectWithLayout(std::uint32_t layout) { return "\x0A" + U29(layout << 2 | 0x01); }
inline std::string End() { return "\x01"; }

// The whole stored file: the player's header with AMF version 3, then the entries (each its name,
// its value and a 00 byte, as built by Entry).
inline std::string Entry(const std::string& name, const std::string& value) { return name + value + '\0'; }
inline std::string Sol(const std::string& objectName, const std::string& entries) {
  std::string body = "TCSO" + std::string("\x00\x04\x00\x00\x00\x00", 6);
  body += static_cast<char>(objectName.size() >> 8);
  body += static_cast<char>(objectName.size() & 0xFF);
  body += objectName + std::string("\x00\x00\x00\x03", 4) + entries;
  std::string out("\x00\xBF", 2);
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((body.size() >> shift) & 0xFF);
  return out + body;
}

}  // namespace amf3bytes
