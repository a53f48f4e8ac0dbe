/*
 * Implements a block digest in three layers: TMessageDigest cuts input into fixed-size blocks and
 * keeps the partial block, TMD4Family adds chaining values and the final padding with a 64-bit
 * length, and TMD5 compresses blocks with MD5. Input flows from Transform through the virtual
 * TransformBlocks, where TMD5 updates FChainingValues before the base counts the blocks. Complete
 * pads the last block, copies the chaining values into FDigest and marks the object complete;
 * HexDigest works only after that and Transform only before, until Initialize starts over. Broken
 * preconditions raise EAssertionFailed through DigestAssert.
 */
#include "digest/MessageDigests.h"

#include <algorithm>
#include <cstring>

void DigestAssert(bool condition, const char* text, std::source_location where) {
  if (condition) return;
  std::string file = where.file_name();
  const auto slash = file.find_last_of("/\\");
  if (slash != std::string::npos) file.erase(0, slash + 1);
  throw EAssertionFailed(std::string(text) + " (" + file + ", line " + std::to_string(where.line()) + ")");
}

namespace {

// memcpy allows any alignment of p; the swap on big-endian hosts makes the result the
// little-endian reading of the four bytes on every host.
std::uint32_t LoadLE32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big)
    v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
  return v;
}

// Byte-wise shifts give little-endian order whatever the host's order.
void StoreLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// ---- TMessageDigest ----

TMessageDigest::TMessageDigest(int BlockSize, int DigestSize) {
  DigestAssert(BlockSize > 0, "TMessageDigest.CreateInternal: BlockSize <= 0.");
  DigestAssert(DigestSize > 0, "TMessageDigest.CreateInternal: DigestSize <= 0.");
  FBlockSize = BlockSize;
  FDigestSize = DigestSize;
  // Inside a constructor this reaches only this class's step; each subclass that extends
  // Initialize runs its own step at the end of its constructor.
  TMessageDigest::Initialize();
}

void TMessageDigest::Initialize() {
  // Allocated once per object; later calls only clear.
  if (FBuffer.empty()) FBuffer.resize(static_cast<std::size_t>(FBlockSize));
  if (FDigest.empty()) FDigest.resize(static_cast<std::size_t>(FDigestSize));
  std::fill(FBuffer.begin(), FBuffer.end(), std::uint8_t{0});
  std::fill(FDigest.begin(), FDigest.end(), std::uint8_t{0});
  // Resetting both counts matters because Complete derives the bit length from FBlockCount and
  // FBufferCount.
  FBufferCount = 0;
  FBlockCount = 0;
  FComplete = false;
}

void TMessageDigest::CheckComplete() const {
  if (!FComplete) throw std::runtime_error("Message digest not complete.");
}

void TMessageDigest::CheckNotComplete() const {
  if (FComplete) throw std::runtime_error("Message digest already complete.");
}

void TMessageDigest::TransformBlocks(const std::uint8_t*, std::size_t Count) {
  FBlockCount += Count;
}

void TMessageDigest::Complete() {
  FComplete = true;
}

// Keeps FBufferCount below FBlockSize, the buffer holding only an unfinished block. With 64-byte
// blocks, 60 bytes buffered and Len 10: 4 bytes fill the buffer, which is digested, no whole block
// remains, and the last 6 bytes become the new buffer.
void TMessageDigest::Transform(const std::uint8_t* M, std::size_t Len) {
  CheckNotComplete();
  DigestAssert(M != nullptr, "Transform: M not assigned.");
  const auto blockSize = static_cast<std::size_t>(FBlockSize);
  if (FBufferCount > 0) {
    const std::size_t room = blockSize - static_cast<std::size_t>(FBufferCount);
    // Len equal to room falls through, so a buffer filled exactly is digested at once rather than
    // kept full.
    if (Len < room) {
      std::memcpy(FBuffer.data() + FBufferCount, M, Len);
      FBufferCount += static_cast<int>(Len);
      return;
    }
    std::memcpy(FBuffer.data() + FBufferCount, M, room);
    TransformBlocks(FBuffer.data(), 1);
    M += room;
    Len -= room;
  }
  // Whole blocks straight from the caller's memory.
  TransformBlocks(M, Len / blockSize);
  const std::size_t rest = Len % blockSize;
  std::memcpy(FBuffer.data(), M + (Len - rest), rest);
  FBufferCount = static_cast<int>(rest);
}

void TMessageDigest::TransformString(std::string_view text) {
  // An empty view may carry no pointer at all; the empty text is still a valid (empty) input.
  static constexpr std::uint8_t kNothing = 0;
  // Transform asserts a non-null pointer even for zero bytes and hands it on to TransformBlocks,
  // where TMD5 asserts it again.
  const auto* bytes = text.empty() ? &kNothing : reinterpret_cast<const std::uint8_t*>(text.data());
  Transform(bytes, text.size());
}

std::string TMessageDigest::HexDigest() const {
  // Each byte gives its high nibble first, so 0x3c becomes "3c".
  CheckComplete();
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(FDigest.size() * 2);
  for (const std::uint8_t b : FDigest) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0x0f];
  }
  return hex;
}

// ---- TMD4Family ----

namespace {
// Checked before the base is built, so that a missing value is reported first.
int CheckedBlockSize(int BlockSize, const std::uint8_t* InitialChainingValues) {
  DigestAssert(InitialChainingValues != nullptr,
               "TMD4Family.InitializeChainingValues: InitialChainingValues = nil.");
  return BlockSize;
}
constexpr int kLengthFieldSize = 8;
}  // namespace

TMD4Family::TMD4Family(int BlockSize, int DigestSize, const std::uint8_t* InitialChainingValues,
                       bool BigEndian)
    : TMessageDigest(CheckedBlockSize(BlockSize, InitialChainingValues), DigestSize),
      FInitialChainingValues(InitialChainingValues, InitialChainingValues + DigestSize),
      FBigEndian(BigEndian) {
  // The final block must hold the length field.
  DigestAssert(BlockSize >= kLengthFieldSize, "TMD4Family.Create: BlockSize < 8.");
  // The base constructor ran only its own Initialize step, so the chaining values are loaded here.
  InitializeChainingValues();
}

void TMD4Family::InitializeChainingValues() {
  // Sized on first use, then only overwritten with the initial values.
  if (FChainingValues.empty()) FChainingValues.resize(static_cast<std::size_t>(FDigestSize));
  std::copy(FInitialChainingValues.begin(), FInitialChainingValues.end(), FChainingValues.begin());
}

// Both steps are needed: the base clears the buffer and the counts, this one restores the chaining
// values.
void TMD4Family::Initialize() {
  TMessageDigest::Initialize();
  InitializeChainingValues();
}

void TMD4Family::Complete() {
  // A second Complete raises here, before any padding touches the buffer.
  CheckNotComplete();
  // Bit length modulo 2^64: unsigned arithmetic wraps as wanted.
  const std::uint64_t bits =
      (FBlockCount * static_cast<std::uint64_t>(FBlockSize) + static_cast<std::uint64_t>(FBufferCount)) * 8u;

  // bits was taken before the padding blocks below raise FBlockCount, so it counts only message
  // bytes.
  std::uint8_t* const block = FBuffer.data();
  // Padding is 0x80, zeros, then the length in the last 8 bytes. With 64-byte blocks lengthAt is
  // 56: 55 buffered bytes put 0x80 at 55 and the length still fits, while 56 buffered bytes push
  // pos to 57, so a zero-filled extra block is digested first.
  const int lengthAt = FBlockSize - kLengthFieldSize;
  // FBufferCount is below FBlockSize after Transform, so the 0x80 byte fits.
  block[FBufferCount++] = 0x80;
  int pos = FBufferCount;
  if (pos > lengthAt) {
    std::fill(block + pos, block + FBlockSize, std::uint8_t{0});
    TransformBlocks(block, 1);
    pos = 0;
  }
  std::fill(block + pos, block + lengthAt, std::uint8_t{0});
  for (int i = 0; i < kLengthFieldSize; ++i) {
    // Byte i holds bits >> 8i, ascending from lengthAt, or mirrored from the block's end when
    // FBigEndian; 3 message bytes give bits = 24, stored at lengthAt for MD5.
    const int at = FBigEndian ? lengthAt + kLengthFieldSize - 1 - i : lengthAt + i;
    block[at] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
  TransformBlocks(block, 1);

  std::copy(FChainingValues.begin(), FChainingValues.end(), FDigest.begin());
  // For big-endian members each 4-byte group of the chaining values is reversed before it becomes
  // the digest.
  if (FBigEndian) {
    for (std::size_t w = 0; w + 4 <= FDigest.size(); w += 4) std::reverse(FDigest.begin() + w, FDigest.begin() + w + 4);
  }
  // Last, so the object counts as complete only after the final block was digested.
  TMessageDigest::Complete();
}

// ---- TMD5 ----

namespace {

constexpr std::uint8_t kMd5Initial[16] = {
    0x01, 0x23, 0x45, 0x67,  // A = 0x67452301
    0x89, 0xab, 0xcd, 0xef,  // B = 0xefcdab89
    0xfe, 0xdc, 0xba, 0x98,  // C = 0x98badcfe
    0x76, 0x54, 0x32, 0x10,  // D = 0x10325476
};

// floor(abs(sin(i + 1)) * 2^32)
constexpr std::uint32_t K[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// The round functions in forms with fewer operations or shorter dependency chains than the
// textbook ones; the values are the same.
template <unsigned S>
inline void StepF(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
                  std::uint32_t k) {
  a += x + k + (d ^ (b & (c ^ d)));  // (b & c) | (~b & d)
  a = RotateLeft(a, S) + b;
}

template <unsigned S>
inline void StepG(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
                  std::uint32_t k) {
  a += x + k + (c & ~d);  // (b & d) | (c & ~d): the two parts never overlap, so add them
  a += b & d;
  a = RotateLeft(a, S) + b;
}

template <unsigned S>
inline void StepH(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
                  std::uint32_t k) {
  a += x + k + (b ^ c ^ d);
  a = RotateLeft(a, S) + b;
}

template <unsigned S>
inline void StepI(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x,
                  std::uint32_t k) {
  a += x + k + (c ^ (b | ~d));
  a = RotateLeft(a, S) + b;
}

// state holds the chaining words; each block runs four rounds of 16 steps on a copy and adds the
// result back, so every block affects all later ones. Blocks are read 64 bytes apart, matching
// TMD5's block size.
void Md5Compress(std::uint32_t state[4], const std::uint8_t* blocks, std::size_t count) {
  std::uint32_t a0 = state[0], b0 = state[1], c0 = state[2], d0 = state[3];
  for (; count > 0; --count, blocks += 64) {
    std::uint32_t X[16];
    // The 16 message words are read little-endian from the block.
    for (int i = 0; i < 16; ++i) X[i] = LoadLE32(blocks + 4 * i);
    std::uint32_t a = a0, b = b0, c = c0, d = d0;

    // Each step rotates which of a, b, c, d it updates, so four steps change every word once;
    // later rounds read X in other orders.
    StepF< 7>(a, b, c, d, X[ 0], K[ 0]);
    StepF<12>(d, a, b, c, X[ 1], K[ 1]);
    StepF<17>(c, d, a, b, X[ 2], K[ 2]);
    StepF<22>(b, c, d, a, X[ 3], K[ 3]);
    StepF< 7>(a, b, c, d, X[ 4], K[ 4]);
    StepF<12>(d, a, b, c, X[ 5], K[ 5]);
    StepF<17>(c, d, a, b, X[ 6], K[ 6]);
    StepF<22>(b, c, d, a, X[ 7], K[ 7]);
    StepF< 7>(a, b, c, d, X[ 8], K[ 8]);
    StepF<12>(d, a, b, c, X[ 9], K[ 9]);
    StepF<17>(c, d, a, b, X[10], K[10]);
    StepF<22>(b, c, d, a, X[11], K[11]);
    StepF< 7>(a, b, c, d, X[12], K[12]);
    StepF<12>(d, a, b, c, X[13], K[13]);
    StepF<17>(c, d, a, b, X[14], K[14]);
    StepF<22>(b, c, d, a, X[15], K[15]);

    StepG< 5>(a, b, c, d, X[ 1], K[16]);
    StepG< 9>(d, a, b, c, X[ 6], K[17]);
    StepG<14>(c, d, a, b, X[11], K[18]);
    StepG<20>(b, c, d, a, X[ 0], K[19]);
    StepG< 5>(a, b, c, d, X[ 5], K[20]);
    StepG< 9>(d, a, b, c, X[10], K[21]);
    StepG<14>(c, d, a, b, X[15], K[22]);
    StepG<20>(b, c, d, a, X[ 4], K[23]);
    StepG< 5>(a, b, c, d, X[ 9], K[24]);
    StepG< 9>(d, a, b, c, X[14], K[25]);
    StepG<14>(c, d, a, b, X[ 3], K[26]);
    StepG<20>(b, c, d, a, X[ 8], K[27]);
    StepG< 5>(a, b, c, d, X[13], K[28]);
    StepG< 9>(d, a, b, c, X[ 2], K[29]);
    StepG<14>(c, d, a, b, X[ 7], K[30]);
    StepG<20>(b, c, d, a, X[12], K[31]);

    StepH< 4>(a, b, c, d, X[ 5], K[32]);
    StepH<11>(d, a, b, c, X[ 8], K[33]);
    StepH<16>(c, d, a, b, X[11], K[34]);
    StepH<23>(b, c, d, a, X[14], K[35]);
    StepH< 4>(a, b, c, d, X[ 1], K[36]);
    StepH<11>(d, a, b, c, X[ 4], K[37]);
    StepH<16>(c, d, a, b, X[ 7], K[38]);
    StepH<23>(b, c, d, a, X[10], K[39]);
    StepH< 4>(a, b, c, d, X[13], K[40]);
    StepH<11>(d, a, b, c, X[ 0], K[41]);
    StepH<16>(c, d, a, b, X[ 3], K[42]);
    StepH<23>(b, c, d, a, X[ 6], K[43]);
    StepH< 4>(a, b, c, d, X[ 9], K[44]);
    StepH<11>(d, a, b, c, X[12], K[45]);
    StepH<16>(c, d, a, b, X[15], K[46]);
    StepH<23>(b, c, d, a, X[ 2], K[47]);

    StepI< 6>(a, b, c, d, X[ 0], K[48]);
    StepI<10>(d, a, b, c, X[ 7], K[49]);
    StepI<15>(c, d, a, b, X[14], K[50]);
    StepI<21>(b, c, d, a, X[ 5], K[51]);
    StepI< 6>(a, b, c, d, X[12], K[52]);
    StepI<10>(d, a, b, c, X[ 3], K[53]);
    StepI<15>(c, d, a, b, X[10], K[54]);
    StepI<21>(b, c, d, a, X[ 1], K[55]);
    StepI< 6>(a, b, c, d, X[ 8], K[56]);
    StepI<10>(d, a, b, c, X[15], K[57]);
    StepI<15>(c, d, a, b, X[ 6], K[58]);
    StepI<21>(b, c, d, a, X[13], K[59]);
    StepI< 6>(a, b, c, d, X[ 4], K[60]);
    StepI<10>(d, a, b, c, X[11], K[61]);
    StepI<15>(c, d, a, b, X[ 2], K[62]);
    StepI<21>(b, c, d, a, X[ 9], K[63]);

    // Feed-forward: the block's result is added onto the state it started from rather than
    // replacing it.
    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  }
  state[0] = a0;
  state[1] = b0;
  state[2] = c0;
  state[3] = d0;
}

}  // namespace

// 64-byte blocks, a 16-byte digest, the MD5 initial values and a little-endian length field.
TMD5::TMD5() : TMD4Family(64, 16, kMd5Initial, false) {}

// The chaining bytes are read as little-endian words, compressed and written back in the same
// order, so FChainingValues carries the state between calls; the base then counts the blocks, even
// for a Count of 0.
void TMD5::TransformBlocks(const std::uint8_t* Blocks, std::size_t Count) {
  DigestAssert(Blocks != nullptr, "TMD5.TransformBlocks: Addr(Blocks) = nil.");
  std::uint32_t state[4];
  for (int i = 0; i < 4; ++i) state[i] = LoadLE32(FChainingValues.data() + 4 * i);
  Md5Compress(state, Blocks, Count);
  for (int i = 0; i < 4; ++i) StoreLE32(FChainingValues.data() + 4 * i, state[i]);
  TMD4Family::TransformBlocks(Blocks, Count);
}

std::string Md5Hex(std::string_view text) {
  TMD5 md5;
  // Feeding the text twice digests it followed by itself: "ab" gives the MD5 of "abab".
  md5.TransformString(text);
  md5.TransformString(text);
  // Complete must come before HexDigest, which raises otherwise.
  md5.Complete();
  return md5.HexDigest();
}
