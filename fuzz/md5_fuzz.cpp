// MD5 streaming, differentially: the same message cut into random chunks (empty ones, single
// bytes, around the block size, large) gives OpenSSL's digest, also after Initialize; Md5Hex is
// the digest of the text followed by itself.
//
// Input: the message, then 8 bytes at its end that seed the chunking.
#include <openssl/evp.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

#include "digest/MessageDigests.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::string OpenSslMd5(const std::string& message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!EVP_Digest(message.data(), message.size(), digest, &length, EVP_md5(), nullptr)) fuzz::Fail("OpenSSL MD5");
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::uint64_t Next(std::uint64_t& state) {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

size_t ChunkLength(std::uint64_t& state, size_t left) {
  static constexpr size_t kSizes[] = {0, 1, 2, 3, 55, 56, 57, 63, 64, 65, 127, 128, 129};
  const std::uint64_t r = Next(state);
  size_t n = 0;
  switch (r % 4) {
    case 0: n = kSizes[(r >> 8) % std::size(kSizes)]; break;
    case 1: n = (r >> 8) % 8; break;
    case 2: n = (r >> 8) % 200; break;
    default: n = (r >> 8) % (left + 1); break;
  }
  return std::min(n, left);
}

void Feed(TMD5& md5, const std::string& message, std::uint64_t seed) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
  std::uint8_t none = 0;
  for (size_t pos = 0; pos < message.size();) {
    const size_t n = ChunkLength(seed, message.size() - pos);
    md5.Transform(n == 0 ? &none : bytes + pos, n);
    pos += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t seed = 0;
  const size_t seedBytes = std::min<size_t>(size, sizeof seed);
  std::memcpy(&seed, data + size - seedBytes, seedBytes);
  const std::string message(reinterpret_cast<const char*>(data), size - seedBytes);
  const std::string expected = OpenSslMd5(message);

  TMD5 md5;
  Feed(md5, message, seed);
  md5.Complete();
  fuzz::RequireEqual(md5.HexDigest(), expected, "chunked MD5");

  md5.Initialize();
  Feed(md5, message, ~seed);
  md5.Complete();
  fuzz::RequireEqual(md5.HexDigest(), expected, "chunked MD5 after Initialize");

  fuzz::RequireEqual(Md5Hex(message), OpenSslMd5(message + message), "Md5Hex: text followed by itself");
  return 0;
}
