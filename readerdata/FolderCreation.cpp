// Creating folders with their missing parents, and probing whether a folder takes new ones.
#include <stdexcept>

#include "config/Paths.h"
#include "platform/FileSystem.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderSearch.h"

using namespace readerdata;

namespace {
const char kProbeFolderName[] = "F1DB800F-E0FF-45C9-B98E-93C441BC7FCD";
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw platform::EOSError("Unable to create directory", platform::ERROR_PATH_NOT_FOUND);
  std::string folder = path;
  if (folder.back() == '\\') folder.pop_back();
  const std::string parent = ExtractFilePath(folder);
  if (folder.size() < 3 || DirectoryExists(folder) || parent == folder) return true;
  // A parent that cannot be made leaves this level unattempted.
  return ForceDirectories(parent) && platform::CreateDirectoryA(folder);
}

bool IsFolderWritable(const std::string& folder) {
  bool writable = false;
  try {
    const std::string probe = IncludeTrailingBackslash(folder) + kProbeFolderName;
    ForceDirectories(probe);
    writable = DirectoryExists(probe);
    if (writable) DeleteFolderTree(probe);
  } catch (const std::exception&) {
    // The probe answered before the clean-up failed; a failed clean-up changes nothing.
  }
  return writable;
}
