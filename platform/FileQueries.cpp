/*
 * Tells an existing folder apart from a file or a missing path by its attributes.
 */
#include "platform/FileSystem.h"

namespace platform {

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path);
  // Failure returns all bits set, so the directory bit alone would also pass.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace platform
