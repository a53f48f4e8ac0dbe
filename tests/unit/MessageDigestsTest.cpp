/*
 * Tests the message digest classes. TMessageDigest buffers input and hands whole blocks to
 * TransformBlocks. TMD4Family pads the final block and writes the bit length in a chosen byte
 * order. TMD5 and Md5Hex are checked against known digests. The required order is Transform or
 * TransformString, then Complete, then HexDigest, with Initialize starting over. Calls made in the
 * wrong state throw a runtime_error with fixed text, while broken preconditions throw
 * EAssertionFailed carrying the source location. Test subclasses override TransformBlocks to
 * record or count what arrives before delegating to their base.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "digest/MessageDigests.h"

namespace {

// a, b, ..., z, a, b, ...: messages of any length with known digests.
std::string Alphabet(std::size_t n) {
  std::string s(n, '\0');
  // The pattern repeats every 26 bytes, so any length is reproducible.
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// Runs one full digest cycle on a fresh object.
std::string Md5Of(const std::string& message) {
  TMD5 md5;
  md5.TransformString(message);
  md5.Complete();
  return md5.HexDigest();
}

// Returns a pointer into the string itself, so tests can compare block addresses against it.
const std::uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// Expects call() to fail a precondition check with text, followed by where it failed.
void ExpectAssertion(const std::function<void()>& call, const std::string& text) {
  try {
    call();
    ADD_FAILURE() << "no assertion failure for: " << text;
  } catch (const EAssertionFailed& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.substr(0, text.size()), text);
    EXPECT_NE(message.find(" (MessageDigests.cpp, line "), std::string::npos) << message;
  }
}

// The EAssertionFailed handler comes first, so an assertion is reported as the wrong kind of error
// instead of being matched against text. The runtime_error text must match exactly.
void ExpectStateError(const std::function<void()>& call, const std::string& text) {
  try {
    call();
    ADD_FAILURE() << "no error for: " << text;
  } catch (const EAssertionFailed& e) {
    ADD_FAILURE() << "assertion instead of state error: " << e.what();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), text.c_str());
  }
}

// The base class as it is: blocks are only counted. Records what reaches TransformBlocks.
class TRecordingDigest : public TMessageDigest {
public:
  // The bytes are copied at call time, because the buffer behind the pointer is reused afterwards.
  struct Call {
    const std::uint8_t* blocks;
    std::size_t count;
    std::string bytes;
  };
  TRecordingDigest(int blockSize, int digestSize) : TMessageDigest(blockSize, digestSize) {}
  void TransformBlocks(const std::uint8_t* Blocks, std::size_t Count) override {
    calls.push_back({Blocks, Count,
                     std::string(reinterpret_cast<const char*>(Blocks), Count * static_cast<std::size_t>(FBlockSize))});
    // The base version is still called, so the block count keeps advancing.
    TMessageDigest::TransformBlocks(Blocks, Count);
  }
  std::string AlgorithmName() const override { return "recording"; }
  // Exposes the protected buffer, fill level and block count for inspection.
  const std::uint8_t* Buffer() const { return FBuffer.data(); }
  int BufferCount() const { return FBufferCount; }
  std::uint64_t BlockCount() const { return FBlockCount; }

  std::vector<Call> calls;
};

// A 64-byte-block MD4-family member whose block function does nothing: the chaining values pass unchanged
// into the digest, and the final block can be inspected. Its block count can be set to reach
// message lengths that would take far too long to feed.
class TFamilyProbe : public TMD4Family {
public:
  TFamilyProbe(int blockSize, int digestSize, const std::uint8_t* initial, bool bigEndian)
      : TMD4Family(blockSize, digestSize, initial, bigEndian) {}
  // Uses 64-byte blocks and an 8-byte digest built from the given initial values.
  TFamilyProbe(const std::uint8_t* initial, bool bigEndian) : TFamilyProbe(64, 8, initial, bigEndian) {}
  void TransformBlocks(const std::uint8_t* Blocks, std::size_t Count) override {
    const auto size = static_cast<std::size_t>(FBlockSize);
    // Keeps a copy of the last block of each non-empty call; a zero-count call leaves the previous
    // copy in place.
    if (Count > 0) lastBlock.assign(Blocks + (Count - 1) * size, Blocks + Count * size);
    blocks += Count;
    TMD4Family::TransformBlocks(Blocks, Count);
  }
  std::string AlgorithmName() const override { return "probe"; }
  // Presets the count of blocks already hashed, standing in for an enormous earlier message.
  void SetBlockCount(std::uint64_t count) { FBlockCount = count; }

  std::vector<std::uint8_t> lastBlock;
  std::size_t blocks = 0;
};

// Distinct byte values make the digest's byte order visible.
constexpr std::uint8_t kProbeInitial[8] = {1, 2, 3, 4, 5, 6, 7, 8};

// MD5 that also counts the blocks of each call.
class TCountingMD5 : public TMD5 {
public:
  void TransformBlocks(const std::uint8_t* Blocks, std::size_t Count) override {
    blocks += Count;
    TMD5::TransformBlocks(Blocks, Count);
  }
  std::size_t blocks = 0;
};

}  // namespace

TEST(MessageDigests, Rfc1321TestSuite) {
  const std::pair<std::string, const char*> suite[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [message, digest] : suite) EXPECT_EQ(Md5Of(message), digest) << '"' << message << '"';
}

TEST(MessageDigests, LengthsAroundTheBlockEdges) {
  // 55 bytes (mod 64) leave room for padding and length in the last block; 56 to 63 need one more.
  struct Case {
    std::size_t length;
    const char* digest;
    std::size_t finalBlocks;
  };
  // finalBlocks follows from the length mod 64. Padding needs one 0x80 byte plus 8 length bytes,
  // so a remainder up to 55 fits in one block. For example, 56 bytes need 56 + 1 + 8 = 65 bytes
  // and spill into a second block, while 64 bytes give remainder 0 and need one block.
  const Case cases[] = {
      {0, "d41d8cd98f00b204e9800998ecf8427e", 1},    {1, "0cc175b9c0f1b6a831c399e269772661", 1},
      {55, "0d7ae056b2f015cd7dc67494efd658f1", 1},   {56, "31fcfb5165169eb55898e7e4cf34d19a", 2},
      {57, "fd62afaf3aa1e2a52882cb464f5ccc4d", 2},   {63, "1b30c0670c15e7da3c2ba7bce77ebe99", 2},
      {64, "a2eaf6295c32adc403865fd96a2f182b", 1},   {65, "eba2cce0ca8df47e62414a736b3105a2", 1},
      {119, "b05187e08da41fa3ef16bd56afaafd99", 1},  {120, "62af9b597a9f55e16ab2b897387fc052", 2},
      {127, "f41f37f8b5a7782d5cfeafc43e3d3c1c", 2},  {128, "3e8c1ccbd71838ef3df4b72e57fb9bf6", 1},
      {1000, "303fb697b589019cb3edba04b794e575", 1},
  };
  for (const auto& c : cases) {
    TCountingMD5 md5;
    md5.TransformString(Alphabet(c.length));
    const std::size_t fed = md5.blocks;
    // While feeding, only whole blocks are transformed; the remainder waits in the buffer.
    EXPECT_EQ(fed, c.length / 64) << c.length;
    md5.Complete();
    EXPECT_EQ(md5.blocks - fed, c.finalBlocks) << c.length;
    EXPECT_EQ(md5.HexDigest(), c.digest) << c.length;
  }
}

TEST(MessageDigests, ChunkedFeedingEqualsOneCall) {
  const std::string message = Alphabet(300);
  const std::string whole = "f59d9a8abe624f782587543711e3a8a1";
  ASSERT_EQ(Md5Of(message), whole);

  // Each plan's sizes repeat cyclically until 300 bytes are fed. Zero-length chunks and sizes
  // straddling block edges must not change the digest.
  const std::vector<std::vector<std::size_t>> plans = {
      {1},         {0, 1},      {2, 0, 0, 3}, {7},    {55, 9},      {63},           {64},
      {65},        {0, 64, 0},  {1, 127},     {128},  {100, 0, 28}, {13, 51, 0, 1}, {299, 0, 1},
      {300},       {0, 300},    {3, 61, 64, 0, 200},
  };
  for (const auto& plan : plans) {
    TMD5 md5;
    std::size_t at = 0;
    for (std::size_t step = 0; at < message.size(); ++step) {
      // The final chunk is clamped to the bytes left.
      const std::size_t n = std::min(plan[step % plan.size()], message.size() - at);
      md5.Transform(Bytes(message) + at, n);
      at += n;
    }
    md5.Complete();
    EXPECT_EQ(md5.HexDigest(), whole) << "first chunk " << plan.front() << ", " << plan.size() << " sizes";
  }
}

TEST(MessageDigests, WholeBlocksComeFromTheCallersMemory) {
  TRecordingDigest d(4, 1);
  const std::string first = "abc";
  // With 4-byte blocks, "d" completes the buffered "abc", "efghijkl" forms two whole blocks, and
  // "m" is buffered.
  const std::string second = "defghijklm";  // completes the buffered block, two whole blocks, one left

  d.Transform(Bytes(first), first.size());
  // A zero-count call is tolerated; no non-empty block may be sent while fewer than 4 bytes are
  // held.
  EXPECT_TRUE(d.calls.empty() || d.calls.back().count == 0);
  EXPECT_EQ(d.BufferCount(), 3);

  d.calls.clear();
  d.Transform(Bytes(second), second.size());
  std::vector<TRecordingDigest::Call> blocks;
  for (const auto& c : d.calls)
    if (c.count > 0) blocks.push_back(c);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].blocks, d.Buffer());
  EXPECT_EQ(blocks[0].bytes, "abcd");
  // The whole blocks are read in place from the caller's string, starting just past the byte that
  // filled the buffer.
  EXPECT_EQ(blocks[1].blocks, Bytes(second) + 1);  // not copied
  EXPECT_EQ(blocks[1].count, 2u);
  EXPECT_EQ(blocks[1].bytes, "efghijkl");
  EXPECT_EQ(d.BufferCount(), 1);
  EXPECT_EQ(d.Buffer()[0], 'm');
  // One block came from the buffer and two from the caller's string.
  EXPECT_EQ(d.BlockCount(), 3u);
}

TEST(MessageDigests, Md5HexDigestsTheTextTwice) {
  // Md5Hex digests the text joined to itself. It works on raw bytes, so NUL and 0xFF count as
  // well.
  const std::pair<std::string, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "440ac85892ca43ad26d44c7ad9d47d3e"},                      // MD5("abcabc")
      {"\xC3\xA9", "0c63a3452c46569a70c4fedbf2a84e86"},                 // UTF-8 e-acute, twice
      {std::string("\0\xFF", 2), "1359083be9f487ff8bf36c4beec20292"},  // bytes, not C text
  };
  for (const auto& [text, digest] : cases) {
    const std::string hex = Md5Hex(text);
    EXPECT_EQ(hex, digest);
    EXPECT_EQ(hex, Md5Of(text + text));
  }
  // Lower-case hex, 32 digits.
  const std::string hex = Md5Hex("abc");
  // The digits must be lower-case.
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(MessageDigests, StateErrorsChangeNothing) {
  TMD5 md5;
  EXPECT_EQ(md5.AlgorithmName(), "MD5");
  // HexDigest throws while no digest has been completed, before and during feeding.
  ExpectStateError([&] { (void)md5.HexDigest(); }, "Message digest not complete.");
  md5.TransformString("ab");
  ExpectStateError([&] { (void)md5.HexDigest(); }, "Message digest not complete.");
  md5.TransformString("c");
  md5.Complete();
  const std::string abc = "900150983cd24fb0d6963f7d28e17f72";
  EXPECT_EQ(md5.HexDigest(), abc);

  // After Complete, further input or completion throws, even with empty input. The digest stays
  // readable and unchanged.
  ExpectStateError([&] { md5.Complete(); }, "Message digest already complete.");
  ExpectStateError([&] { md5.TransformString("more"); }, "Message digest already complete.");
  ExpectStateError([&] { md5.TransformString(""); }, "Message digest already complete.");
  ExpectStateError([&] { md5.Transform(Bytes(std::string(100, 'x')), 100); }, "Message digest already complete.");
  // Even a missing pointer meets the state check first.
  ExpectStateError([&] { md5.Transform(nullptr, 1); }, "Message digest already complete.");
  EXPECT_EQ(md5.HexDigest(), abc);
  EXPECT_EQ(md5.HexDigest(), abc);
}

TEST(MessageDigests, InitializeStartsAnEmptyMessage) {
  const std::string message = Alphabet(119);
  TMD5 md5;
  md5.TransformString(Alphabet(200));
  md5.Complete();
  md5.Initialize();
  ExpectStateError([&] { (void)md5.HexDigest(); }, "Message digest not complete.");
  md5.TransformString(message);
  md5.Complete();
  EXPECT_EQ(md5.HexDigest(), Md5Of(message));

  // Initialize while collecting drops the bytes held so far, buffered ones included.
  md5.Initialize();
  // 70 bytes leave 6 bytes in the buffer, and the next Initialize must discard them.
  md5.TransformString(Alphabet(70));
  md5.Initialize();
  md5.TransformString("abc");
  md5.Complete();
  EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");

  md5.Initialize();
  // An immediate Complete gives the digest of the empty message.
  md5.Complete();
  EXPECT_EQ(md5.HexDigest(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MessageDigests, LengthFieldCarriesTheFullBitCount) {
  struct Case {
    std::uint64_t blocksBefore;
    std::uint64_t bits;  // of blocksBefore x 64 + 3 bytes, modulo 2^64
  };
  // bits is (blocks × 64 + 3) × 8 mod 2^64. For example, 2^23 blocks are 2^29 bytes, which is 2^32
  // bits, plus 24. 2^26 − 1 blocks are 2^32 − 64 bytes, which is 2^35 − 512 bits. 2^55 blocks are
  // exactly 2^64 bits and wrap to 0. 2^58 + 1 blocks wrap the byte count itself to 64, giving 512
  // bits.
  const Case cases[] = {
      {0, 24},
      {std::uint64_t{1} << 23, (std::uint64_t{1} << 32) + 24},  // 2^29 bytes and more: beyond 32 bits
      {(std::uint64_t{1} << 26) - 1, (std::uint64_t{1} << 35) - 512 + 24},
      {std::uint64_t{1} << 55, 24},  // 2^64 bits wrap to 0
      {(std::uint64_t{1} << 58) + 1, 512 + 24},  // the byte count itself wraps
  };
  for (const bool bigEndian : {false, true}) {
    for (const auto& c : cases) {
      TFamilyProbe probe(kProbeInitial, bigEndian);
      probe.SetBlockCount(c.blocksBefore);
      probe.TransformString("abc");
      probe.Complete();
      // "abc" plus padding fits in one block, so Complete transforms exactly one block.
      ASSERT_EQ(probe.blocks, 1u);
      const auto& block = probe.lastBlock;
      EXPECT_EQ(std::string(block.begin(), block.begin() + 4), std::string("abc\x80"));
      for (int i = 4; i < 56; ++i) EXPECT_EQ(block[i], 0) << i;
      for (int i = 0; i < 8; ++i) {
        // Little-endian stores the low byte at offset 56, while big-endian stores it at offset 63.
        const int at = bigEndian ? 63 - i : 56 + i;
        EXPECT_EQ(block[at], static_cast<std::uint8_t>(c.bits >> (8 * i)))
            << "byte " << i << " of " << c.bits << (bigEndian ? " big-endian" : " little-endian");
      }
    }
  }
}

TEST(MessageDigests, PaddingSpillsIntoASecondBlock) {
  TFamilyProbe probe(kProbeInitial, false);
  // A remainder of 60 exceeds 55, so 0x80 ends the first block and the second block holds only
  // zeros and the length, 60 × 8 = 480 bits.
  probe.TransformString(Alphabet(60));
  probe.Complete();
  ASSERT_EQ(probe.blocks, 2u);
  const auto& last = probe.lastBlock;
  for (int i = 0; i < 56; ++i) EXPECT_EQ(last[i], 0) << i;
  EXPECT_EQ(last[56], 480 & 0xff);
  EXPECT_EQ(last[57], 480 >> 8);
}

TEST(MessageDigests, DigestWordsFollowTheByteOrder) {
  // The probe leaves the chaining values as they start.
  TFamilyProbe little(kProbeInitial, false);
  little.Complete();
  EXPECT_EQ(little.HexDigest(), "0102030405060708");

  TFamilyProbe big(kProbeInitial, true);
  big.Complete();
  // In big-endian, each 4-byte word comes out reversed, so 01 02 03 04 becomes 04 03 02 01.
  EXPECT_EQ(big.HexDigest(), "0403020108070605");
}

TEST(MessageDigests, PreconditionsAreAssertions) {
  std::uint8_t block[64] = {};
  ExpectAssertion([] { TRecordingDigest d(0, 16); }, "TMessageDigest.CreateInternal: BlockSize <= 0.");
  ExpectAssertion([] { TRecordingDigest d(-64, 16); }, "TMessageDigest.CreateInternal: BlockSize <= 0.");
  ExpectAssertion([] { TRecordingDigest d(64, 0); }, "TMessageDigest.CreateInternal: DigestSize <= 0.");
  ExpectAssertion([] { TFamilyProbe p(64, 8, nullptr, false); },
                  "TMD4Family.InitializeChainingValues: InitialChainingValues = nil.");
  // A missing initial value is reported even when the sizes are also invalid, so that check runs
  // first.
  ExpectAssertion([] { TFamilyProbe p(0, 0, nullptr, false); },
                  "TMD4Family.InitializeChainingValues: InitialChainingValues = nil.");
  // A block too short for the 8-byte length field would be written outside the buffer.
  ExpectAssertion([] { TFamilyProbe p(7, 8, kProbeInitial, false); }, "TMD4Family.Create: BlockSize < 8.");

  TMD5 md5;
  md5.TransformString("ab");
  ExpectAssertion([&] { md5.Transform(nullptr, 5); }, "Transform: M not assigned.");
  // A null pointer is rejected even for a zero-length transform.
  ExpectAssertion([&] { md5.Transform(nullptr, 0); }, "Transform: M not assigned.");
  ExpectAssertion([&] { md5.TransformBlocks(nullptr, 1); }, "TMD5.TransformBlocks: Addr(Blocks) = nil.");
  // Zero blocks with a valid pointer are accepted and add nothing.
  md5.TransformBlocks(block, 0);
  // None of that touched the message.
  md5.TransformString("c");
  // The digest still equals MD5 of "abc", so no failed call altered the state.
  md5.Complete();
  EXPECT_EQ(md5.HexDigest(), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(MessageDigests, RotateLeft) {
  struct Case {
    std::uint32_t value;
    unsigned amount;
    std::uint32_t rotated;
  };
  const Case cases[] = {
      {0x12345678u, 0, 0x12345678u}, {0x12345678u, 4, 0x23456781u}, {0x80000001u, 1, 0x00000003u},
      {0x00000001u, 31, 0x80000000u}, {0xF0000000u, 8, 0x000000F0u},
  };
  // Covers amounts from 0 to 31, including bits wrapping from the top to the bottom.
  for (const auto& c : cases) EXPECT_EQ(RotateLeft(c.value, c.amount), c.rotated) << c.value << " " << c.amount;
  // RotateLeft can be used in constant expressions.
  static_assert(RotateLeft(0x80000000u, 1) == 1u);
}
