// Which stored files belong to a book.
#pragma once
#include <string>

namespace readerdata {

// The file name holds the book identity, letter case significant, starting on a character
// boundary of the ANSI code page. An empty identity matches nothing.
bool BelongsToBook(const std::string& fileName, const std::string& bookId);

}  // namespace readerdata
