// A file of the reader's data replaced whole or not at all.
#include "readerdata/WholeFile.h"

#include "platform/FileSystem.h"
#include "platform/Types.h"

namespace readerdata {

namespace {

std::string TempBeside(const std::string& path) {
  // When the path holds no "\", "/" or ":", the temporary file takes its bare name and so lands in
  // the current folder.
  const auto slash = path.find_last_of("\\/:");
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + kWriteTempName;
}

}  // namespace

bool ReplaceFileWhole(const std::string& path, const std::string& bytes) {
  const std::string temp = TempBeside(path);
  if (platform::SaveMemoryToFile(temp, bytes) &&
      platform::MoveFileExA(temp, path, platform::MOVEFILE_REPLACE_EXISTING | platform::MOVEFILE_WRITE_THROUGH))
    return true;
  // Saved before DeleteFileA, which may change it, so that the caller reads the error of the step
  // that failed.
  const platform::DWORD code = platform::GetLastError();
  platform::DeleteFileA(temp);
  platform::SetLastError(code);
  return false;
}

}  // namespace readerdata
