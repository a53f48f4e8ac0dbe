// One level of a folder search with an attribute filter, and small path facts shared by the
// file-system helpers.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FileSystem.h"
#include "platform/Types.h"

namespace readerdata {

// Filter of every kind of entry: "." and ".." included.
constexpr platform::DWORD kAnyEntry = 63;
// Filter that skips hidden, system and volume-label entries.
constexpr platform::DWORD kVisibleEntries = 16;

// Calls visit(name, attributes) for each entry of the folder, in the order the file system
// returns them, skipping an entry that carries any of the bits hidden, system, volume label or
// directory that the filter lacks. visit returns false to stop the search. The search is closed
// before the function returns, also when visit throws. A folder that is a link gives no entries:
// no search or clean-up ever enters one, so a walk never leaves the tree it was given.
void ForEachEntry(const std::string& folder, platform::DWORD filter,
                  const std::function<bool(const std::string& name, platform::DWORD attributes)>& visit);
// The same search without asking first whether the folder is a link: for a folder whose own
// entry already said it is none (a walk that skips links asks no more per folder).
void ForEachEntryOfFolder(const std::string& folder, platform::DWORD filter,
                          const std::function<bool(const std::string& name, platform::DWORD attributes)>& visit);
// The search pattern that names every entry of a folder, after its "\".
constexpr char kEveryName[] = "*.*";
// The same search for a whole pattern (a folder, "\" and kEveryName); the pattern is read only
// before the first visit.
void ForEachMatch(const std::string& pattern, platform::DWORD filter,
                  const std::function<bool(const std::string& name, platform::DWORD attributes)>& visit);
// The folder, named with or without trailing separators, is a link.
bool IsLinkedFolder(std::string folder);

bool IsDotEntry(const std::string& name);
bool IsDirectory(platform::DWORD attributes);
// A junction or a symbolic link (a reparse point); false for INVALID_FILE_ATTRIBUTES.
bool IsLink(platform::DWORD attributes);
using platform::DirectoryExists;
// The folder that holds the path: up to its last "\" or ":", with that "\" kept only at the
// start, after ":" or after another "\" (so the parent of "C:\Books" is "C:\").
std::string ParentFolder(const std::string& path);

}  // namespace readerdata
