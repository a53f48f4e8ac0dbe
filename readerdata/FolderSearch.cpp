/*
 * Implements the one-level folder search and the path facts declared beside it. ForEachEntry first
 * asks whether the folder itself is a link. ForEachEntryOfFolder adds a separator and kEveryName.
 * ForEachMatch then runs the find loop with the attribute filter. The other helpers read attribute
 * words or trim a path.
 */
#include "readerdata/FolderSearch.h"

#include "config/Paths.h"
#include "platform/FileSystem.h"

namespace readerdata {

// Asked without trailing separators: with one, the system would answer for what lies behind a link.
bool IsLinkedFolder(std::string folder) {
  // Stops before a "\" that follows a drive colon, and at one character: "C:\Books\\" becomes
  // "C:\Books", while "C:\" stays as it is.
  while (folder.size() > 1 && (folder.back() == '\\' || folder.back() == '/') && folder[folder.size() - 2] != ':')
    folder.pop_back();
  return IsLink(platform::GetFileAttributesA(folder));
}

void ForEachEntry(const std::string& folder, platform::DWORD filter,
                  const std::function<bool(const std::string&, platform::DWORD)>& visit) {
  // What lies behind a link may be anywhere, a link back into this tree included.
  if (!IsLinkedFolder(folder)) ForEachEntryOfFolder(folder, filter, visit);
}

void ForEachEntryOfFolder(const std::string& folder, platform::DWORD filter,
                          const std::function<bool(const std::string&, platform::DWORD)>& visit) {
  ForEachMatch((!folder.empty() && folder.back() == '\\' ? folder : folder + "\\") + kEveryName, filter, visit);
}

void ForEachMatch(const std::string& pattern, platform::DWORD filter,
                  const std::function<bool(const std::string&, platform::DWORD)>& visit) {
  using namespace platform;
  constexpr DWORD kFiltered =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_VOLUME | FILE_ATTRIBUTE_DIRECTORY;
  // Only the four filterable bits can exclude an entry, and only those the caller left out of the
  // filter; every other attribute bit is ignored.
  const DWORD excluded = kFiltered & ~filter;
  FindData data;
  FindHandle search = FindFirstFileA(pattern, data);
  if (!search.Valid()) return;
  do {
    // In a do-while, continue jumps to the condition, so FindNextFileA still advances past the
    // skipped entry.
    if ((data.dwFileAttributes & excluded) != 0) continue;
    if (!visit(data.cFileName, data.dwFileAttributes)) break;
  } while (FindNextFileA(search, data));
  FindClose(search);
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

bool IsDirectory(platform::DWORD attributes) { return (attributes & platform::FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool IsLink(platform::DWORD attributes) {
  return attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::string ParentFolder(const std::string& path) {
  std::string parent = ExtractFilePath(path);
  const size_t n = parent.size();
  // For "C:\Books\Notes", ExtractFilePath gives "C:\Books\", which becomes "C:\Books". For
  // "C:\Books", it gives "C:\", which keeps its "\".
  if (n > 1 && parent[n - 1] == '\\' && parent[n - 2] != ':' && parent[n - 2] != '\\') parent.pop_back();
  return parent;
}

}  // namespace readerdata
