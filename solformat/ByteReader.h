// Reading a stored file's bytes front to back: each read fails, taking nothing, past the end.
#pragma once
#include <cstdint>
#include <string_view>

namespace solformat {

class ByteReader {
public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return pos_ == bytes_.size(); }
  size_t Left() const { return bytes_.size() - pos_; }

  bool Take(size_t n, std::string_view& out) {
    if (Left() < n) return false;
    out = bytes_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(std::uint8_t& v) {
    std::string_view b;
    if (!Take(1, b)) return false;
    v = static_cast<std::uint8_t>(b[0]);
    return true;
  }
  // An unsigned number of n bytes (at most 8), most significant first.
  template <typename T>
  bool BigEndian(size_t n, T& v) {
    std::string_view b;
    if (!Take(n, b)) return false;
    std::uint64_t value = 0;
    for (char c : b) value = value << 8 | static_cast<std::uint8_t>(c);
    v = static_cast<T>(value);
    return true;
  }

private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace solformat
