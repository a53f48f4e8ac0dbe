#include "readerdata/BookFiles.h"

#include "platform/Text.h"

namespace readerdata {

bool BelongsToBook(const std::string& fileName, const std::string& bookId) {
  if (bookId.empty()) return false;
  for (size_t i = 0; i + bookId.size() <= fileName.size();) {
    if (fileName.compare(i, bookId.size(), bookId) == 0) return true;
    // Never start a match on the second byte of a two-byte character.
    i += platform::IsDBCSLeadByte(static_cast<unsigned char>(fileName[i])) ? 2 : 1;
  }
  return false;
}

}  // namespace readerdata
