// Which stored files belong to a book.
#pragma once
#include <string>

namespace readerdata {

// The file name holds the book identity, letter case significant, starting on a character
// boundary of the ANSI code page. An empty identity matches nothing.
bool BelongsToBook(const std::string& fileName, const std::string& bookId);

// False for an identity that would place the per-book folder somewhere else: "." or "..", or one
// holding "\", "/", ":" or a control character (no stored file name can hold those). The empty
// identity passes: it names the Customized folder itself and matches no file.
bool IsUsableBookId(const std::string& bookId);

}  // namespace readerdata
