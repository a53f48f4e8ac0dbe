// The shell's special folders and the temporary-files folder.
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "readerdata/FileHelpers.h"

std::string GetSpecialFolder(int csidl) {
  std::string path;
  platform::ItemIdList location;
  // A location without a file-system path leaves the text empty.
  if (platform::SHGetSpecialFolderLocation(csidl, location) >= 0)
    platform::SHGetPathFromIDListA(location, path);
  return path;
}

std::string GetTempDir() { return platform::GetTempPathA(); }
