// A file of the reader's data replaced whole or not at all.
#pragma once
#include <string>

namespace readerdata {

// The temporary file a write goes to first, beside its target (the same folder, so that the move
// is a rename on one volume). Its name holds no book identity and is no stored object's.
inline constexpr char kWriteTempName[] = "~pwvwrite.tmp";

// Writes the bytes to the temporary file beside the target, then moves it over the target
// (replacing it, written through), so that the target is always either the old file or the new
// one. False, with the last error set, when either step fails; the temporary file is then
// removed and the target is left as it was.
bool ReplaceFileWhole(const std::string& path, const std::string& bytes);

}  // namespace readerdata
