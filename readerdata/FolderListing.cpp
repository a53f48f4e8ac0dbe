// Listing a folder's files or subfolders, optionally at every depth, in pre-order. A link to a
// folder is listed as a folder but never entered (ForEachEntry gives nothing for it).
#include <algorithm>

#include "config/Paths.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderListing.h"
#include "readerdata/FolderSearch.h"

using namespace readerdata;

namespace {

std::string ListingPrefix(const std::string& folder) {
  std::string prefix = folder;
  std::replace(prefix.begin(), prefix.end(), '/', '\\');
  return IncludeTrailingBackslash(prefix);
}

}  // namespace

namespace readerdata {

bool WalkFolders(const std::string& folder, const FolderVisitor& visit) {
  const std::string prefix = ListingPrefix(folder);
  bool goOn = true;
  ForEachEntry(prefix, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    if (IsDirectory(attributes) && !IsDotEntry(name)) {
      const std::string path = prefix + name;
      goOn = visit(path, name) && WalkFolders(path, visit);
    }
    return goOn;
  });
  return goOn;
}

}  // namespace readerdata

void ListFolders(TPathList& list, const std::string& folder, bool recursive) {
  const std::string prefix = ListingPrefix(folder);
  ForEachEntry(prefix, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    if (IsDirectory(attributes) && !IsDotEntry(name)) {
      list.push_back(prefix + name);
      if (recursive) ListFolders(list, prefix + name, recursive);
    }
    return true;
  });
}

void ListFiles(TPathList& list, const std::string& folder, bool recursive) {
  const std::string prefix = ListingPrefix(folder);
  ForEachEntry(prefix, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    if (!IsDirectory(attributes)) list.push_back(prefix + name);
    else if (recursive && !IsDotEntry(name)) ListFiles(list, prefix + name, recursive);
    return true;
  });
}
