// The stored name of an imported file, against a literal reading of the rule: an ASCII path keeps
// its file name; any other path gives the MD5 (of the UTF-8 name, fed twice) in lower-case hex,
// followed by the path's extension. The stored name never holds a separator, in UTF-16 nor once
// narrowed to the ANSI code page, so the copy stays in the data folder.
//
// Input: UTF-16 units (little-endian pairs).
#include <openssl/md5.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bridge/FileImport.h"
#include "config/Unicode.h"
#include "fuzz/FuzzSupport.h"

namespace {

std::u16string ReferenceName(const std::u16string& path) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i)
    if (path[i] == u'\\' || path[i] == u':') start = i + 1;
  const std::u16string name = path.substr(start);
  bool ascii = !path.empty();
  for (char16_t u : path) ascii = ascii && u < 127;
  if (ascii) return name;

  std::u16string extension;
  for (std::size_t i = path.size(); i-- > 0;) {
    if (path[i] == u'\\' || path[i] == u':') break;
    if (path[i] == u'.') {
      extension = path.substr(i);
      break;
    }
  }
  const std::string utf8 = WideToUtf8(name);
  const std::string twice = utf8 + utf8;
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5(reinterpret_cast<const unsigned char*>(twice.data()), twice.size(), digest);
  std::u16string hex;
  for (unsigned char b : digest) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += static_cast<char16_t>(pair[0]);
    hex += static_cast<char16_t>(pair[1]);
  }
  return hex + extension;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  std::u16string path;
  for (std::size_t i = 0; i + 1 < size; i += 2) path += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  const std::u16string stored = SafeFileName(path);
  fuzz::RequireEqual(stored, ReferenceName(path), "SafeFileName");
  fuzz::Require(stored.find_first_of(u"\\:") == std::u16string::npos,
                "no separator in the stored name: " + fuzz::Escaped(stored));
  // The name the copy gets is in the ANSI code page: narrowed, it must still be one plain name,
  // and a plain UTF-16 name must stay one (no look-alike becomes a separator or a dot).
  const auto narrowed = StoredFileName(path);
  const bool plain = stored.find(u'/') == std::u16string::npos && !stored.empty() && stored != u"." && stored != u"..";
  fuzz::Require(narrowed.has_value() == plain, "stored name refused or let through: " + fuzz::Escaped(stored));
  if (narrowed)
    fuzz::Require(narrowed->find_first_of("\\/:") == std::string::npos && *narrowed != "." && *narrowed != "..",
                  "no separator in the narrowed name: " + fuzz::Escaped(stored));
  return 0;
}
