// The simulated volume: a tree of folders and files with attributes, times, contents,
// read-only media, files locked by other processes, links to folders and change notifications.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/FolderChanges.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimText.h"

using namespace platform;

namespace {
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_ENVVAR_NOT_FOUND = 203;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_NOT_A_REPARSE_POINT = 4390;
constexpr size_t kMaxPath = 260;
// Links followed in a row before a path is given up (a loop of links).
constexpr int kMaxLinkHops = 32;
}

namespace {

struct Node {
  std::string name;
  bool dir = false;
  DWORD attrs = 0;
  FILETIME64 mtime = 0;
  std::string content;
  bool locked = false;
  bool readOnlyMedium = false;
  // A link to a folder (a junction): a folder entry without children of its own; paths through
  // it lead to the target, which need not exist.
  bool link = false;
  std::string target;
  Node* parent = nullptr;
  std::map<std::string, std::unique_ptr<Node>> children;  // key: upper-cased name
};

// A change-notification handle: the watched folder's path (upper-cased elements).
struct Watch {
  std::vector<std::string> keys;
  bool subtree = false;
  DWORD filter = 0;
  bool signalled = false;
};

struct Volume {
  std::map<std::string, std::unique_ptr<Node>> drives;  // "C:"
  std::vector<std::string> current{"C:"};
  FILETIME64 now = sim::kDefaultTime;
  int bias = 0;
  std::uint64_t entriesRead = 0;
  std::string tempPath = "C:\\users\\reader\\Temp\\";
  // The open searches (a walk keeps one per level) with what each found and how far it was
  // read; the lists of closed ones are kept for the next searches.
  struct Search {
    std::intptr_t id;
    std::vector<FindData> entries;
    size_t next;
  };
  std::vector<Search> searches;
  std::vector<std::vector<FindData>> spareLists;
  std::intptr_t nextSearch = 1;
  std::map<std::intptr_t, Watch> watches;
  std::intptr_t nextWatch = 1;
  bool loseChanges = false;
  std::vector<std::string> countedKeys;  // the folder whose searches are counted
  std::uint64_t searchesCounted = 0;
  // The folder of the last search and those above it, as the lengths of their absolute paths
  // (ending in "\") within the last path searched: a walk asks next for a subfolder of one of
  // them, and resolving every element of a long path each time would dwarf the search itself.
  // Emptied whenever a node goes or changes kind (a name added changes no path that resolved).
  std::string searchedPath;
  std::vector<std::pair<size_t, Node*>> searchedFolders;
  // Changes made so far, and the one at which the process dies (none when negative).
  int changes = 0;
  int killAt = -1;
};

Volume vol;

std::unique_ptr<Node> MakeDrive(const std::string& name) {
  auto n = std::make_unique<Node>();
  n->name = name;
  n->dir = true;
  n->attrs = FILE_ATTRIBUTE_DIRECTORY;
  n->mtime = vol.now;
  return n;
}

void ResetVolume() {
  vol = Volume{};
  vol.drives["C:"] = MakeDrive("C:");
  vol.drives["D:"] = MakeDrive("D:");
}
sim::ResetHook hook(&ResetVolume);

// Each change to the volume is a step at which the process may be killed (sim::KillAtChange).
bool KilledNow() {
  const int change = vol.changes++;
  return vol.killAt >= 0 && change == vol.killAt;
}
void Die() {
  vol.killAt = -1;
  throw sim::ProcessKilled{};
}
void StepOrDie() {
  if (KilledNow()) Die();
}

std::string Key(const std::string& name) { return sim::AnsiUpperCase(name); }

void NodesChanged() { vol.searchedFolders.clear(); }

// A path reaches Win32 as a C string: it ends at its first NUL.
std::string UpToNul(const std::string& path) { return path.substr(0, path.find('\0')); }

// A name Windows refuses to create: wildcards, quotation marks, angle brackets, bars, control
// characters.
bool InvalidName(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20 || std::strchr("<>\"|?*", c)) return true;
  return false;
}

// Splits a path into drive + elements, resolving ".", ".." and relative forms.
std::optional<std::vector<std::string>> Resolve(const std::string& raw) {
  std::string p = UpToNul(raw);
  std::replace(p.begin(), p.end(), '/', '\\');
  if (p.empty()) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  if (p.size() >= 2 && p[1] == ':') {
    parts.push_back(Key(p.substr(0, 2)));
    start = 2;
    if (start >= p.size() || p[start] != '\\') {
      // Drive-relative: relative to the current folder when it is on that drive.
      if (!vol.current.empty() && vol.current[0] == parts[0]) parts = vol.current;
    }
  } else if (p[0] == '\\') {
    if (p.size() > 1 && p[1] == '\\') return std::nullopt;  // no network paths here
    parts.push_back(vol.current[0]);
  } else {
    parts = vol.current;
  }
  for (size_t i = start; i < p.size();) {
    size_t end = p.find('\\', i);
    if (end == std::string::npos) end = p.size();
    const std::string_view elem(p.data() + i, end - i);
    if (elem.empty() || elem == ".") {
    } else if (elem == "..") {
      if (parts.size() > 1) parts.pop_back();
    } else {
      parts.emplace_back(elem);
    }
    i = end + 1;
  }
  return parts;
}

Node* Lookup(const std::vector<std::string>& parts, bool followLast, int hops = 0);

// What a link leads to; the node itself when it is no link.
Node* Follow(Node* n, int hops) {
  if (!n || !n->link) return n;
  if (hops >= kMaxLinkHops) return nullptr;
  auto parts = Resolve(n->target);
  return parts ? Lookup(*parts, true, hops + 1) : nullptr;
}

// Links on the way are followed; the last element is the link itself unless followLast is set.
Node* Lookup(const std::vector<std::string>& parts, bool followLast, int hops) {
  auto d = vol.drives.find(parts[0]);
  if (d == vol.drives.end()) return nullptr;
  Node* n = d->second.get();
  for (size_t i = 1; i < parts.size() && n; ++i) {
    n = Follow(n, hops);
    if (!n || !n->dir) return nullptr;
    auto c = n->children.find(Key(parts[i]));
    n = c == n->children.end() ? nullptr : c->second.get();
  }
  return followLast ? Follow(n, hops) : n;
}

Node* Lookup(const std::vector<std::string>& parts) { return Lookup(parts, false); }

Node* Lookup(const std::string& path) {
  auto parts = Resolve(path);
  return parts ? Lookup(*parts) : nullptr;
}

// The folder that holds the last element, through links.
Node* ParentOf(const std::vector<std::string>& parts) {
  if (parts.size() < 2) return nullptr;
  return Lookup(std::vector<std::string>(parts.begin(), parts.end() - 1), true);
}

bool WriteProtected(const Node* n) {
  for (; n; n = n->parent)
    if (n->readOnlyMedium) return true;
  return false;
}

std::string FullPath(const Node* n) {
  std::vector<const Node*> chain;
  for (; n; n = n->parent) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += (*it)->name;
    if (it + 1 != chain.rend() || chain.size() == 1) out += "\\";
  }
  return out;
}

bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

bool WildMatch(const char* pat, const char* s) {
  // "*.*" matches every name, as on Windows.
  if (std::strcmp(pat, "*.*") == 0) return true;
  if (*pat == 0) return *s == 0;
  if (*pat == '*') return WildMatch(pat + 1, s) || (*s && WildMatch(pat, s + 1));
  if (*s == 0) return false;
  if (*pat == '?' || sim::AnsiUpper(*pat) == sim::AnsiUpper(*s)) return WildMatch(pat + 1, s + 1);
  return false;
}

FindData DataOf(const Node& n, const std::string& name) {
  FindData d;
  d.dwFileAttributes = n.attrs;
  d.ftLastWriteTime = n.mtime;
  d.cFileName = name;
  return d;
}

std::vector<std::string> KeysOf(const Node* n) {
  std::vector<std::string> keys;
  for (; n; n = n->parent) keys.push_back(Key(n->name));
  return {keys.rbegin(), keys.rend()};
}

// A name was added to or removed from the folder: the watches on it, or above it with their
// subtree, are signalled.
void NotifyNameChange(const Node* folder, bool dir) {
  if (vol.watches.empty() || vol.loseChanges) return;
  const auto keys = KeysOf(folder);
  for (auto& [id, watch] : vol.watches) {
    if (!(watch.filter & (dir ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME))) continue;
    if (keys.size() < watch.keys.size() || (!watch.subtree && keys.size() != watch.keys.size())) continue;
    if (std::equal(watch.keys.begin(), watch.keys.end(), keys.begin())) watch.signalled = true;
  }
}

void Erase(Node* n) {
  Node* parent = n->parent;
  const bool dir = n->dir;
  parent->children.erase(Key(n->name));
  NodesChanged();
  NotifyNameChange(parent, dir);
}

Node* CreateChild(Node* parent, const std::string& name, bool dir) {
  auto n = std::make_unique<Node>();
  n->name = name;
  n->dir = dir;
  n->attrs = dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  n->mtime = vol.now;
  n->parent = parent;
  Node* raw = n.get();
  parent->children[Key(name)] = std::move(n);
  NotifyNameChange(parent, dir);
  return raw;
}

Node* EnsureFolders(const std::vector<std::string>& parts) {
  auto d = vol.drives.find(parts[0]);
  if (d == vol.drives.end()) d = vol.drives.emplace(parts[0], MakeDrive(parts[0])).first;
  Node* n = d->second.get();
  for (size_t i = 1; i < parts.size(); ++i) {
    if (n->link) {
      // Through a link to where it leads, when it leads somewhere.
      Node* target = Follow(n, 0);
      if (target && target->dir) n = target;
    }
    auto c = n->children.find(Key(parts[i]));
    n = c == n->children.end() ? CreateChild(n, parts[i], true) : c->second.get();
  }
  return n;
}

Node* ResolveFolder(std::string_view folderPart) {
  auto parts = Resolve(folderPart.empty() ? std::string(".") : std::string(folderPart));
  if (!vol.countedKeys.empty() && parts && parts->size() == vol.countedKeys.size() &&
      std::equal(parts->begin(), parts->end(), vol.countedKeys.begin(),
                 [](const std::string& part, const std::string& key) { return Key(part) == key; }))
    ++vol.searchesCounted;
  Node* folder = parts ? Lookup(*parts, true) : nullptr;
  return folder && folder->dir ? folder : nullptr;
}

std::vector<Volume::Search>::iterator OpenSearch(std::intptr_t id) {
  return std::find_if(vol.searches.begin(), vol.searches.end(),
                      [id](const Volume::Search& search) { return search.id == id; });
}

// The folder a search pattern's folder part names, or null when there is none.
Node* SearchedFolder(std::string_view folderPart) {
  auto& chain = vol.searchedFolders;
  const bool absolute = folderPart.size() >= 3 && folderPart[1] == ':' && folderPart[2] == '\\';
  if (!absolute || !vol.countedKeys.empty()) return ResolveFolder(folderPart);
  // Every length in the chain is a prefix of the last path, the shorter ones of the longer.
  while (!chain.empty() && (chain.back().first > folderPart.size() ||
                            folderPart.compare(0, chain.back().first, vol.searchedPath, 0, chain.back().first) != 0))
    chain.pop_back();
  if (!chain.empty()) {
    const auto [known, node] = chain.back();
    if (folderPart.size() == known) return node;
    // One plain element more, naming a folder that is no link: its node is a child.
    const std::string_view rest = folderPart.substr(known);
    if (rest.size() > 1 && rest.find('\\') == rest.size() - 1 && rest != ".\\" && rest != "..\\") {
      auto c = node->children.find(Key(std::string(rest.substr(0, rest.size() - 1))));
      if (c == node->children.end() || !c->second->dir) return nullptr;
      if (!c->second->link) {
        vol.searchedPath.assign(folderPart);
        chain.emplace_back(folderPart.size(), c->second.get());
        return c->second.get();
      }
    }
  }
  Node* folder = ResolveFolder(folderPart);
  chain.clear();
  if (folder && folderPart.back() == '\\') {
    vol.searchedPath.assign(folderPart);
    chain.emplace_back(folderPart.size(), folder);
  }
  return folder;
}

}  // namespace

namespace platform {

FindHandle FindFirstFileA(const std::string& fullPattern, FindData& data) {
  // Copied only when it must change: a walk makes one search per folder.
  std::string changed;
  const std::string* pattern = &fullPattern;
  if (fullPattern.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
    changed = UpToNul(fullPattern);
    std::replace(changed.begin(), changed.end(), '/', '\\');
    pattern = &changed;
  }
  const std::string& p = *pattern;
  const auto cut = p.find_last_of("\\:");
  const std::string_view folderPart =
      cut == std::string::npos ? std::string_view() : std::string_view(p).substr(0, cut + 1);
  const std::string mask = cut == std::string::npos ? p : p.substr(cut + 1);
  if (mask.empty()) return FindHandle{(Fail(ERROR_FILE_NOT_FOUND), -1)};
  // The ANSI functions take no longer path.
  if (p.size() >= kMaxPath) return FindHandle{(Fail(ERROR_FILENAME_EXCED_RANGE), -1)};
  Node* folder = SearchedFolder(folderPart);
  if (!folder) return FindHandle{(Fail(ERROR_PATH_NOT_FOUND), -1)};
  std::vector<FindData> found;
  if (!vol.spareLists.empty()) {
    found = std::move(vol.spareLists.back());
    vol.spareLists.pop_back();
    found.clear();
  }
  found.reserve(folder->children.size() + 2);
  const bool wild = mask.find_first_of("*?") != std::string::npos;
  if (wild) {
    if (folder->parent) {
      if (WildMatch(mask.c_str(), ".")) found.push_back(DataOf(*folder, "."));
      if (WildMatch(mask.c_str(), "..")) found.push_back(DataOf(*folder->parent, ".."));
    }
    const bool everyName = mask == "*.*" || mask == "*";
    for (auto& [key, child] : folder->children)
      if (everyName || WildMatch(mask.c_str(), child->name.c_str())) found.push_back(DataOf(*child, child->name));
  } else {
    auto c = folder->children.find(Key(mask));
    if (c != folder->children.end()) found.push_back(DataOf(*c->second, c->second->name));
  }
  if (found.empty()) return FindHandle{(Fail(ERROR_FILE_NOT_FOUND), -1)};
  data = found[0];
  ++vol.entriesRead;
  const auto id = vol.nextSearch++;
  vol.searches.push_back({id, std::move(found), 1});
  SetLastError(ERROR_SUCCESS);
  return FindHandle{id};
}

bool FindNextFileA(FindHandle& handle, FindData& data) {
  auto it = OpenSearch(handle.Value());
  if (it == vol.searches.end()) return Fail(ERROR_INVALID_HANDLE);
  if (it->next >= it->entries.size()) return Fail(ERROR_NO_MORE_FILES);
  data = it->entries[it->next++];
  ++vol.entriesRead;
  return true;
}

bool FindClose(FindHandle& handle) {
  auto it = OpenSearch(handle.Release());
  if (it == vol.searches.end()) return Fail(ERROR_INVALID_HANDLE);
  vol.spareLists.push_back(std::move(it->entries));
  vol.searches.erase(it);
  return true;
}

DWORD GetFileAttributesA(const std::string& path) {
  Node* n = Lookup(path);
  if (!n) {
    auto parts = Resolve(path);
    Fail(parts && ParentOf(*parts) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return n->attrs;
}

bool SetFileAttributesA(const std::string& path, DWORD attributes) {
  StepOrDie();
  Node* n = Lookup(path);
  if (!n) return Fail(ERROR_FILE_NOT_FOUND);
  if (WriteProtected(n)) return Fail(ERROR_WRITE_PROTECT);
  const DWORD keep = (n->dir ? FILE_ATTRIBUTE_DIRECTORY : 0) | (n->link ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
  n->attrs = (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                            FILE_ATTRIBUTE_ARCHIVE)) | keep;
  if (!n->dir && n->attrs == 0) n->attrs = FILE_ATTRIBUTE_NORMAL;
  return true;
}

bool DeleteFileA(const std::string& path) {
  StepOrDie();
  auto parts = Resolve(path);
  Node* n = parts ? Lookup(*parts) : nullptr;
  if (!n) return Fail(parts && ParentOf(*parts) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (n->dir) return Fail(ERROR_ACCESS_DENIED);
  if (WriteProtected(n)) return Fail(ERROR_WRITE_PROTECT);
  if (n->attrs & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
  if (n->locked) return Fail(ERROR_SHARING_VIOLATION);
  Erase(n);
  return true;
}

bool CreateDirectoryA(const std::string& path) {
  StepOrDie();
  auto parts = Resolve(path);
  if (!parts || parts->size() < 2) return Fail(parts ? ERROR_ALREADY_EXISTS : ERROR_PATH_NOT_FOUND);
  if (Lookup(*parts)) return Fail(ERROR_ALREADY_EXISTS);
  Node* parent = ParentOf(*parts);
  if (!parent || !parent->dir) return Fail(ERROR_PATH_NOT_FOUND);
  if (InvalidName(parts->back())) return Fail(ERROR_INVALID_NAME);
  if (WriteProtected(parent)) return Fail(ERROR_WRITE_PROTECT);
  CreateChild(parent, parts->back(), true);
  return true;
}

bool RemoveDirectoryA(const std::string& path) {
  StepOrDie();
  auto parts = Resolve(path);
  Node* n = parts ? Lookup(*parts) : nullptr;
  if (!n) return Fail(ERROR_FILE_NOT_FOUND);
  if (!n->dir || !n->parent) return Fail(267);
  if (WriteProtected(n)) return Fail(ERROR_WRITE_PROTECT);
  // As on Windows, a link goes by itself whatever lies behind it.
  if (!n->children.empty() && !n->link) return Fail(ERROR_DIR_NOT_EMPTY);
  // Removing the current folder (or one above it) fails as on Windows: the process holds it open.
  if (vol.current.size() >= parts->size() &&
      std::equal(parts->begin(), parts->end(), vol.current.begin(),
                 [](const std::string& a, const std::string& b) { return Key(a) == Key(b); }))
    return Fail(ERROR_SHARING_VIOLATION);
  Erase(n);
  return true;
}

bool RemoveFolderLink(const std::string& path) {
  Node* n = Lookup(path);
  if (!n) return Fail(ERROR_FILE_NOT_FOUND);
  if (!n->link) return Fail(ERROR_NOT_A_REPARSE_POINT);
  if (WriteProtected(n)) return Fail(ERROR_WRITE_PROTECT);
  Erase(n);
  return true;
}

bool CopyFileA(const std::string& existing, const std::string& target, bool failIfExists) {
  StepOrDie();
  auto sourceParts = Resolve(existing);
  Node* src = sourceParts ? Lookup(*sourceParts, true) : nullptr;
  if (!src) return Fail(ERROR_FILE_NOT_FOUND);
  if (src->dir) return Fail(ERROR_ACCESS_DENIED);
  if (src->locked) return Fail(ERROR_SHARING_VIOLATION);
  auto parts = Resolve(target);
  if (!parts || parts->size() < 2) return Fail(ERROR_PATH_NOT_FOUND);
  Node* parent = ParentOf(*parts);
  if (!parent || !parent->dir) return Fail(ERROR_PATH_NOT_FOUND);
  Node* dst = Lookup(*parts);
  if (dst) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (dst->dir) return Fail(ERROR_ACCESS_DENIED);
    if (WriteProtected(dst)) return Fail(ERROR_WRITE_PROTECT);
    if (dst->locked) return Fail(ERROR_SHARING_VIOLATION);
    if (dst->attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN)) return Fail(ERROR_ACCESS_DENIED);
  } else {
    if (InvalidName(parts->back())) return Fail(ERROR_INVALID_NAME);
    if (WriteProtected(parent)) return Fail(ERROR_WRITE_PROTECT);
    dst = CreateChild(parent, parts->back(), false);
  }
  if (dst == src) return Fail(ERROR_SHARING_VIOLATION);
  dst->content = src->content;
  dst->mtime = src->mtime;
  dst->attrs = src->attrs | FILE_ATTRIBUTE_ARCHIVE;
  return true;
}

bool SaveMemoryToFile(const std::string& path, const std::string& bytes) {
  const bool killed = KilledNow();
  auto parts = Resolve(path);
  if (!parts || parts->size() < 2) return Fail(ERROR_PATH_NOT_FOUND);
  Node* parent = ParentOf(*parts);
  if (!parent || !parent->dir) return Fail(ERROR_PATH_NOT_FOUND);
  Node* n = Lookup(*parts);
  if (n) {
    if (n->dir) return Fail(ERROR_ACCESS_DENIED);
    if (WriteProtected(n)) return Fail(ERROR_WRITE_PROTECT);
    if (n->locked) return Fail(ERROR_SHARING_VIOLATION);
    // CREATE_ALWAYS with normal attributes refuses read-only, hidden and system files.
    if (n->attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
      return Fail(ERROR_ACCESS_DENIED);
  } else {
    if (InvalidName(parts->back())) return Fail(ERROR_INVALID_NAME);
    if (WriteProtected(parent)) return Fail(ERROR_WRITE_PROTECT);
    n = CreateChild(parent, parts->back(), false);
  }
  // Killed while writing: the file holds what reached the disk, a part of the bytes.
  n->content = killed ? bytes.substr(0, bytes.size() / 2) : bytes;
  n->mtime = vol.now;
  n->attrs = FILE_ATTRIBUTE_ARCHIVE;
  if (killed) Die();
  return true;
}

bool MoveFileExA(const std::string& existing, const std::string& target, DWORD flags) {
  StepOrDie();
  auto sourceParts = Resolve(existing);
  Node* src = sourceParts ? Lookup(*sourceParts) : nullptr;
  if (!src) return Fail(sourceParts && ParentOf(*sourceParts) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (WriteProtected(src)) return Fail(ERROR_WRITE_PROTECT);
  if (src->locked) return Fail(ERROR_SHARING_VIOLATION);
  auto parts = Resolve(target);
  if (!parts || parts->size() < 2) return Fail(ERROR_PATH_NOT_FOUND);
  Node* parent = ParentOf(*parts);
  if (!parent || !parent->dir) return Fail(ERROR_PATH_NOT_FOUND);
  if (InvalidName(parts->back())) return Fail(ERROR_INVALID_NAME);
  if (WriteProtected(parent)) return Fail(ERROR_WRITE_PROTECT);
  Node* dst = Lookup(*parts);
  if (dst == src) return true;
  if (dst) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    // A target held open by another program is refused as access denied, not as a sharing
    // violation (a rename replaces the name, not the content).
    if (dst->dir || src->dir || dst->locked) return Fail(ERROR_ACCESS_DENIED);
    if (dst->attrs & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
  } else if (src->dir) {
    return Fail(ERROR_ACCESS_DENIED);  // folders are not moved here
  } else {
    dst = CreateChild(parent, parts->back(), false);
  }
  // A rename keeps the file's content, time and attributes.
  dst->content = src->content;
  dst->mtime = src->mtime;
  dst->attrs = src->attrs;
  Erase(src);
  return true;
}

// The simulated volume keeps ANSI names: a unit that code page 1252 can't hold becomes "?",
// which names no file that can be made.
bool CopyFileW(const std::u16string& existing, const std::u16string& target, bool failIfExists) {
  return CopyFileA(sim::EncodeAnsi(existing), sim::EncodeAnsi(target), failIfExists);
}

std::string GetCurrentDirectoryA() {
  std::string out = vol.current[0];
  for (size_t i = 1; i < vol.current.size(); ++i) out += "\\" + vol.current[i];
  if (vol.current.size() == 1) out += "\\";
  return out;
}

bool SetCurrentDirectoryA(const std::string& path) {
  auto parts = Resolve(path);
  Node* n = parts ? Lookup(*parts, true) : nullptr;
  if (!n) return Fail(parts && ParentOf(*parts) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
  if (!n->dir) return Fail(267);  // ERROR_DIRECTORY
  // Keep the names as stored, like Windows reports them.
  std::vector<std::string> names;
  for (Node* k = n; k; k = k->parent) names.push_back(k->name);
  vol.current.assign(names.rbegin(), names.rend());
  return true;
}

bool FileTimeToLocalFileTime(FILETIME64 fileTime, FILETIME64& localTime) {
  localTime = fileTime - static_cast<std::int64_t>(vol.bias) * 60 * 10000000LL;
  return true;
}

bool FileTimeToDosDateTime(FILETIME64 ft, std::uint16_t& fatDate, std::uint16_t& fatTime) {
  // Days since 1601-01-01 to a civil date.
  const std::uint64_t secs = ft / 10000000ULL;
  std::int64_t days = static_cast<std::int64_t>(secs / 86400);
  const int sod = static_cast<int>(secs % 86400);
  days -= 134774;  // to 1970-01-01
  // Howard Hinnant's civil_from_days.
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  if (y < 1980 || y > 2107) return Fail(ERROR_INVALID_PARAMETER);
  fatDate = static_cast<std::uint16_t>(((y - 1980) << 9) | (m << 5) | d);
  fatTime = static_cast<std::uint16_t>(((sod / 3600) << 11) | (((sod / 60) % 60) << 5) | ((sod % 60) / 2));
  return true;
}

bool FileExists(const std::string& path) {
  Node* n = Lookup(path);
  return n && !n->dir;
}

std::string LoadFileToMemory(const std::string& path) {
  auto parts = Resolve(path);
  Node* n = parts ? Lookup(*parts, true) : nullptr;
  if (!n || n->dir)
    throw EOSError("Cannot open file \"" + path + "\". The system cannot find the file specified",
                   ERROR_FILE_NOT_FOUND);
  if (n->locked)
    throw EOSError("Cannot open file \"" + path +
                       "\". The process cannot access the file because it is being used by another process",
                   ERROR_SHARING_VIOLATION);
  return n->content;
}

ChangeNotification FindFirstChangeNotificationA(const std::string& folder, bool watchSubtree, DWORD filter) {
  auto parts = Resolve(folder);
  Node* n = parts ? Lookup(*parts, true) : nullptr;
  if (!n) {
    Fail(parts && ParentOf(*parts) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
    return ChangeNotification{};
  }
  if (!n->dir) {
    Fail(267);  // ERROR_DIRECTORY
    return ChangeNotification{};
  }
  const auto id = vol.nextWatch++;
  vol.watches[id] = Watch{KeysOf(n), watchSubtree, filter, false};
  return ChangeNotification{id};
}

bool FindNextChangeNotification(ChangeNotification& handle) {
  auto it = vol.watches.find(handle.Value());
  if (it == vol.watches.end()) return Fail(ERROR_INVALID_HANDLE);
  it->second.signalled = false;
  return true;
}

bool FindCloseChangeNotification(ChangeNotification& handle) {
  if (vol.watches.erase(handle.Release()) == 0) return Fail(ERROR_INVALID_HANDLE);
  return true;
}

// Never blocks: the simulated clock does not run.
DWORD WaitForSingleObject(const ChangeNotification& handle, DWORD) {
  auto it = vol.watches.find(handle.Value());
  if (it == vol.watches.end()) {
    Fail(ERROR_INVALID_HANDLE);
    return 0xFFFFFFFF;  // WAIT_FAILED
  }
  return it->second.signalled ? 0 : 258;  // WAIT_OBJECT_0, WAIT_TIMEOUT
}

std::string GetTempPathA() {
  if (vol.tempPath.empty()) SetLastError(ERROR_ENVVAR_NOT_FOUND);
  return vol.tempPath;
}

}  // namespace platform

namespace sim {

void AddFolder(const std::string& path, DWORD attributes) {
  auto parts = Resolve(path);
  if (!parts) return;
  Node* n = EnsureFolders(*parts);
  n->attrs = attributes | FILE_ATTRIBUTE_DIRECTORY;
}

void AddFile(const std::string& path, const std::string& content, FILETIME64 lastWrite, DWORD attributes) {
  auto parts = Resolve(path);
  if (!parts || parts->size() < 2) return;
  Node* parent = EnsureFolders(std::vector<std::string>(parts->begin(), parts->end() - 1));
  auto c = parent->children.find(Key(parts->back()));
  Node* n = c == parent->children.end() ? CreateChild(parent, parts->back(), false) : c->second.get();
  n->dir = false;
  n->children.clear();
  NodesChanged();
  n->content = content;
  n->mtime = lastWrite;
  n->attrs = attributes & ~FILE_ATTRIBUTE_DIRECTORY;
}

bool Exists(const std::string& path) { return Lookup(path) != nullptr; }
bool IsFolder(const std::string& path) {
  Node* n = Lookup(path);
  return n && n->dir;
}
std::string FileContent(const std::string& path) {
  Node* n = Lookup(path);
  return n && !n->dir ? n->content : std::string();
}
FILETIME64 LastWriteTime(const std::string& path) {
  Node* n = Lookup(path);
  return n ? n->mtime : 0;
}
DWORD Attributes(const std::string& path) {
  Node* n = Lookup(path);
  return n ? n->attrs : INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> ListTree(const std::string& folder) {
  std::vector<std::string> out;
  Node* root = Lookup(folder);
  if (!root) return out;
  auto walk = [&](auto& self, Node* n) -> void {
    for (auto& [k, c] : n->children) {
      out.push_back(FullPath(c.get()));
      if (c->dir && !c->link) self(self, c.get());
    }
  };
  walk(walk, root);
  return out;
}

void AddLink(const std::string& path, const std::string& target) {
  auto parts = Resolve(path);
  if (!parts || parts->size() < 2) return;
  Node* parent = EnsureFolders(std::vector<std::string>(parts->begin(), parts->end() - 1));
  auto c = parent->children.find(Key(parts->back()));
  Node* n = c == parent->children.end() ? CreateChild(parent, parts->back(), true) : c->second.get();
  n->dir = true;
  n->children.clear();
  n->content.clear();
  n->link = true;
  n->target = target;
  NodesChanged();
  n->attrs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
}

void SetReadOnlyMedium(const std::string& folder) {
  auto parts = Resolve(folder);
  if (parts) EnsureFolders(*parts)->readOnlyMedium = true;
}

void SetLocked(const std::string& path, bool locked) {
  if (Node* n = Lookup(path)) n->locked = locked;
}

void KillAtChange(int change) {
  vol.killAt = change;
  vol.changes = 0;
}
int Changes() { return vol.changes; }

void SetTempPath(const std::string& path) { vol.tempPath = path; }

void SetNow(FILETIME64 now) { vol.now = now; }
FILETIME64 Now() { return vol.now; }
void SetTimeZoneBias(int minutes) { vol.bias = minutes; }

FILETIME64 MakeFileTime(int year, int month, int day, int hour, int minute, int second) {
  // days_from_civil (Howard Hinnant), then from 1970 to 1601.
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468 + 134774;
  const std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
  return static_cast<FILETIME64>(secs) * 10000000ULL;
}

std::uint64_t DirectoryEntriesRead() { return vol.entriesRead; }

void CountSearchesOf(const std::string& folder) {
  vol.countedKeys.clear();
  vol.searchesCounted = 0;
  if (auto parts = Resolve(folder))
    for (const auto& part : *parts) vol.countedKeys.push_back(Key(part));
}
std::uint64_t SearchesCounted() { return vol.searchesCounted; }

int OpenChangeNotifications() { return static_cast<int>(vol.watches.size()); }
void LoseChangeNotifications(bool lose) { vol.loseChanges = lose; }

}  // namespace sim
