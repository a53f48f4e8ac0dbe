#include "readerdata/BookFiles.h"

#include "platform/Text.h"

namespace readerdata {

namespace {

bool IsLeadByte(char c) { return platform::IsDBCSLeadByte(static_cast<unsigned char>(c)); }

}  // namespace

bool BelongsToBook(const std::string& fileName, const std::string& bookId) {
  if (bookId.empty()) return false;
  for (size_t i = 0; i + bookId.size() <= fileName.size();) {
    if (fileName.compare(i, bookId.size(), bookId) == 0) return true;
    // Never start a match on the second byte of a two-byte character.
    i += IsLeadByte(fileName[i]) ? 2 : 1;
  }
  return false;
}

bool IsUsableBookId(const std::string& bookId) {
  if (bookId == "." || bookId == "..") return false;
  for (size_t i = 0; i < bookId.size(); ++i) {
    // The second byte of a two-byte character may be 0x5C without being a separator.
    if (IsLeadByte(bookId[i])) {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(bookId[i]);
    if (c == '\\' || c == '/' || c == ':' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace readerdata
