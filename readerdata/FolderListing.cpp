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
// The walk builds every path in one buffer, the folder's path ending in "\" on entry and again
// on return: the storage search walks a large tree many times while priming.
bool WalkFoldersIn(std::string& path, const readerdata::FolderVisitor& visit) {
  // One reference captured, so that no visit function is allocated per folder.
  struct Walk {
    std::string& path;
    const readerdata::FolderVisitor& visit;
    const size_t base;
    bool goOn = true;
  } walk{path, visit, path.size()};
  path += kEveryName;
  ForEachMatch(path, kAnyEntry, [&walk](const std::string& name, platform::DWORD attributes) {
    if (IsDirectory(attributes) && !IsDotEntry(name)) {
      walk.path.resize(walk.base);
      walk.path += name;
      walk.goOn = walk.visit(walk.path, name);
      if (walk.goOn && !IsLink(attributes)) {
        walk.path += '\\';
        walk.goOn = WalkFoldersIn(walk.path, walk.visit);
      }
    }
    return walk.goOn;
  });
  path.resize(walk.base);
  return walk.goOn;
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
  std::string prefix = ListingPrefix(folder);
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
