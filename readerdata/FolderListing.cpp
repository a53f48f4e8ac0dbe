// Listing a folder's files or subfolders, optionally at every depth, in pre-order. A link to a
// folder is listed as a folder but never entered, and a folder named by the caller that is a link
// gives nothing.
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

// Each walks below a folder known not to be a link.
bool WalkFoldersIn(const std::string& prefix, const readerdata::FolderVisitor& visit) {
  bool goOn = true;
  ForEachEntryOfFolder(prefix, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    if (IsDirectory(attributes) && !IsDotEntry(name)) {
      const std::string path = prefix + name;
      goOn = visit(path, name) && (IsLink(attributes) || WalkFoldersIn(path + "\\", visit));
    }
    return goOn;
  });
  return goOn;
}

void ListFoldersIn(TPathList& list, const std::string& prefix, bool recursive) {
  ForEachEntryOfFolder(prefix, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    if (IsDirectory(attributes) && !IsDotEntry(name)) {
      list.push_back(prefix + name);
      if (recursive && !IsLink(attributes)) ListFoldersIn(list, prefix + name + "\\", recursive);
    }
    return true;
  });
}

void ListFilesIn(TPathList& list, const std::string& prefix, bool recursive) {
  ForEachEntryOfFolder(prefix, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    if (!IsDirectory(attributes)) list.push_back(prefix + name);
    else if (recursive && !IsDotEntry(name) && !IsLink(attributes)) ListFilesIn(list, prefix + name + "\\", recursive);
    return true;
  });
}

}  // namespace

namespace readerdata {

bool WalkFolders(const std::string& folder, const FolderVisitor& visit) {
  const std::string prefix = ListingPrefix(folder);
  return IsLinkedFolder(prefix) || WalkFoldersIn(prefix, visit);
}

}  // namespace readerdata

void ListFolders(TPathList& list, const std::string& folder, bool recursive) {
  const std::string prefix = ListingPrefix(folder);
  if (!IsLinkedFolder(prefix)) ListFoldersIn(list, prefix, recursive);
}

void ListFiles(TPathList& list, const std::string& folder, bool recursive) {
  const std::string prefix = ListingPrefix(folder);
  if (!IsLinkedFolder(prefix)) ListFilesIn(list, prefix, recursive);
}
