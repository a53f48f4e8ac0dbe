// Clearing attributes and deleting files and folder trees.
#include <string>

#include "platform/FileSystem.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderSearch.h"

using namespace readerdata;

namespace {

[[noreturn]] void RaiseLastOSError() {
  const platform::DWORD code = platform::GetLastError();
  throw platform::EOSError("System Error.  Code: " + std::to_string(code) + ".", code);
}

}  // namespace

void ClearFileAttr(const std::string& path, std::uint16_t mask) {
  // A missing path reads as all bits set; the write then fails and changes nothing.
  if ((platform::GetFileAttributesA(path) & mask) == mask)
    platform::SetFileAttributesA(path, platform::GetFileAttributesA(path) & ~platform::DWORD{mask});
}

void DeleteFilesIn(const std::string& folder) {
  // Folder entries ("." and ".." too) only lose their read-only bit: DeleteFileA refuses them.
  ForEachEntry(folder, kAnyEntry, [&](const std::string& name, platform::DWORD attributes) {
    // A link is left alone: changing its attributes could change what it points to.
    if (IsLink(attributes)) return true;
    const std::string path = folder + "\\" + name;
    ClearFileAttr(path, static_cast<std::uint16_t>(platform::FILE_ATTRIBUTE_READONLY));
    platform::DeleteFileA(path);
    return true;
  });
}

void DeleteFolderTree(const std::string& folder) {
  // A link goes by itself: what lies behind it is not part of the tree. (Anyone may plant one
  // named like a probe folder in a folder that every user can write to.)
  const bool link = IsLink(platform::GetFileAttributesA(folder));
  if (!link) {
    // Hidden and system subfolders are not visited, so they and the folder itself stay.
    ForEachEntry(folder, kVisibleEntries, [&](const std::string& name, platform::DWORD attributes) {
      if (IsDirectory(attributes) && !IsDotEntry(name)) DeleteFolderTree(folder + "\\" + name);
      return true;
    });
    DeleteFilesIn(folder);
  }
  // A folder that is current cannot be removed, so step out of it first.
  const std::string current = platform::GetCurrentDirectoryA();
  if (!platform::SetCurrentDirectoryA(ParentFolder(folder))) RaiseLastOSError();
  if (link)
    platform::RemoveFolderLink(folder);
  else
    platform::RemoveDirectoryA(folder);
  // When the old current folder went with the tree, the parent stays current.
  if (DirectoryExists(current) && !platform::SetCurrentDirectoryA(current)) RaiseLastOSError();
}
