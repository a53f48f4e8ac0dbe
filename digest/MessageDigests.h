// Block-based message digests: a small class family and MD5 on top of it.
//
// Life of an object: it collects input from construction (or Initialize) until Complete;
// after that only HexDigest and Initialize are allowed.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A broken precondition of the digest classes: a programming error, never a user's.
// The message is the check's text followed by the source location.
class EAssertionFailed : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

// Throws EAssertionFailed with text and where the check failed when condition is false.
void DigestAssert(bool condition, const char* text,
                  std::source_location where = std::source_location::current());

// Cuts a byte stream into blocks of a fixed size, keeps the unfinished block, counts the
// blocks and guards the collecting/complete states. Subclasses digest the blocks.
class TMessageDigest {
public:
  virtual ~TMessageDigest() = default;
  TMessageDigest(const TMessageDigest&) = delete;
  TMessageDigest& operator=(const TMessageDigest&) = delete;

  // Feeds Len bytes at M. Whole blocks are handed on from M itself; only the bytes before
  // and after them pass through the object's buffer.
  void Transform(const std::uint8_t* M, std::size_t Len);
  // Feeds the bytes of text; the empty text feeds nothing.
  void TransformString(std::string_view text);
  // The finished digest in lower-case hexadecimal.
  std::string HexDigest() const;

  // Raise std::runtime_error unless the object is complete / still collecting.
  void CheckComplete() const;
  void CheckNotComplete() const;

  // Digests Count consecutive blocks at Blocks; the base only counts them.
  virtual void TransformBlocks(const std::uint8_t* Blocks, std::size_t Count);
  // Finishes the message; the base only marks the object complete.
  virtual void Complete();
  // Starts an empty message, reusing the buffers.
  virtual void Initialize();
  virtual std::string AlgorithmName() const = 0;

protected:
  // CreateInternal: both sizes must be positive.
  TMessageDigest(int BlockSize, int DigestSize);

  std::vector<std::uint8_t> FDigest;  // FDigestSize bytes, meaningful once complete
  std::vector<std::uint8_t> FBuffer;  // FBlockSize bytes: the block not yet full
  int FBufferCount = 0;
  int FBlockSize = 0;
  int FDigestSize = 0;
  std::uint64_t FBlockCount = 0;  // whole blocks through TransformBlocks since Initialize
  bool FComplete = false;
};

// The MD4 family: chaining values, the final padding and the 64-bit bit-length field.
class TMD4Family : public TMessageDigest {
public:
  void Complete() override;
  void Initialize() override;

protected:
  // InitialChainingValues: DigestSize bytes, copied. BlockSize must leave room for the length.
  TMD4Family(int BlockSize, int DigestSize, const std::uint8_t* InitialChainingValues, bool BigEndian);

  std::vector<std::uint8_t> FInitialChainingValues;
  std::vector<std::uint8_t> FChainingValues;
  bool FBigEndian = false;

private:
  void InitializeChainingValues();
};

// MD5 (RFC 1321).
class TMD5 : public TMD4Family {
public:
  TMD5();
  void TransformBlocks(const std::uint8_t* Blocks, std::size_t Count) override;
  std::string AlgorithmName() const override { return "MD5"; }
};

constexpr std::uint32_t RotateLeft(std::uint32_t value, unsigned amount) {
  return std::rotl(value, static_cast<int>(amount & 31));
}

// MD5 of text followed by itself, as 32 lower-case hex digits. Callers pass UTF-8.
std::string Md5Hex(std::string_view text);
