// The per-user Customized folder: the first base folder that takes a new subfolder.
#include <exception>

#include "readerdata/FileHelpers.h"
#include "readerdata/FolderSearch.h"
#include "readerdata/UserData.h"

namespace {

const char kCustomized[] = "\\QuiroSys\\PWVantroViewer\\Customized";
const char kProbe[] = "\\8E78B4D2-F8E2-45B6-AD54-2A77CDFBB502";
constexpr int kBaseCount = 4;

// Asked for only when its turn comes.
std::string BaseFolder(int index) {
  switch (index) {
    case 0: return GetSpecialFolder(CSIDL_APPDATA);
    case 1: return GetSpecialFolder(CSIDL_COMMON_APPDATA);
    case 2: return GetTempDir();
    default: return GetSpecialFolder(CSIDL_PERSONAL);
  }
}

}  // namespace

std::string GetCustomizedFolder() {
  std::string candidate;
  for (int i = 0; i < kBaseCount; ++i) {
    candidate = BaseFolder(i) + kCustomized;
    const std::string probe = candidate + kProbe;
    try {
      ForceDirectories(probe);
    } catch (const std::exception&) {
    }
    bool usable = false;
    try {
      // The documents folder is the last resort and is taken untested.
      if (i < kBaseCount - 1) usable = readerdata::DirectoryExists(probe);
      DeleteFolderTree(probe);
    } catch (const std::exception&) {
      // Raised when the candidate itself is missing; usable keeps its answer.
    }
    if (usable) break;
  }
  return candidate;
}
