// MD5 throughput: TMD5 against OpenSSL's MD5 on one 256 MiB buffer.
//   md5_bench [--small]   (--small: 1 MiB, one pass, for a quick run)
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "digest/MessageDigests.h"

namespace {


// Times one call of f on the steady clock, which never jumps when the wall clock is set.
template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes two lowercase digits per byte, high half first: 0xA5 gives 10 → 'a' and 5 → '5', so "a5".
std::string Hex(const unsigned char* bytes, unsigned n) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    s += kDigits[bytes[i] >> 4];
    s += kDigits[bytes[i] & 15];
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const bool small = argc > 1 && std::string(argv[1]) == "--small";
  // Sets 1 << 20 = 1,048,576 bytes for --small, otherwise 256 << 20 = 268,435,456, so mib comes
  // out as 1 or 256.
  const std::size_t size = small ? std::size_t{1} << 20 : std::size_t{256} << 20;
  const double mib = static_cast<double>(size) / (1 << 20);
  std::vector<std::uint8_t> data(size);
  std::uint32_t x = 2463534242u;  // xorshift: cheap, not compressible into a pattern
  for (auto& b : data) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // Each byte is the low 8 bits of the next state. The seed is fixed, so every run hashes the
    // same buffer.
    b = static_cast<std::uint8_t>(x);
  }

  // Alternating passes, best of each: other load on the machine hits both sides alike.
  const int passes = small ? 1 : 3;
  std::string ours;
  std::string theirs;
  // Starts far above any real time, so the first pass's figure always wins the std::min.
  double oursSeconds = 1e9;
  double opensslSeconds = 1e9;
  for (int pass = 0; pass < passes; ++pass) {
    oursSeconds = std::min(oursSeconds, Seconds([&] {
      TMD5 md5;
      md5.Transform(data.data(), data.size());
      md5.Complete();
      ours = md5.HexDigest();
    }));
    // Sized for the largest digest EVP can give. EVP_Digest stores the real length (16 for MD5) in
    // digestLength.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned digestLength = 0;
    bool ok = false;
    opensslSeconds = std::min(opensslSeconds, Seconds([&] {
      ok = EVP_Digest(data.data(), data.size(), digest, &digestLength, EVP_md5(), nullptr) == 1;
    }));
    // Only the last pass's digests are compared. "(failed)" can never equal a hex digest, so a
    // failing EVP_Digest ends in exit code 1.
    theirs = ok ? Hex(digest, digestLength) : "(failed)";
  }

  const double oursRate = mib / oursSeconds;
  const double opensslRate = mib / opensslSeconds;
  std::printf("buffer:          %.0f MiB, best of %d passes each\n", mib, passes);
  std::printf("TMD5:            %8.1f MiB/s  %s\n", oursRate, ours.c_str());
  std::printf("OpenSSL MD5:     %8.1f MiB/s  %s\n", opensslRate, theirs.c_str());
  std::printf("ratio:           %8.3f (TMD5 / OpenSSL)\n", oursRate / opensslRate);
  std::printf("digests agree:   %s\n", ours == theirs ? "yes" : "NO");
  // A mismatch of the two digests gives exit code 1, so a script can catch it without reading the
  // output.
  return ours == theirs ? 0 : 1;
}
