// Version resources of the simulated volume. A loaded resource is a block of its own format:
//   u32 total size, then entries { u32 entry size, u32 value length, u32 name size,
//   name (upper-cased sub-block path, components joined by "\"), padding, value, padding },
// each entry and each value aligned to 4 bytes from the block's start. VerQueryValueA looks a
// path up case-blind, skipping empty components, as the system does.
#include "platform/sim/SimVersion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/FileSystem.h"
#include "platform/Version.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimText.h"

using namespace platform;

namespace {

// unreadable makes GetFileVersionInfoA fail with ERROR_ACCESS_DENIED, while
// GetFileVersionInfoSizeA still reports the size of block.
struct Resource {
  std::string block;
  bool unreadable = false;
};

// Keyed by PathKey of the file name and emptied by ResetVersions through the reset hook.
std::map<std::string, Resource> resources;  // key: normalised path
// Counts every GetFileVersionInfoSizeA call, including the ones that fail.
std::uint64_t sizeQueries = 0;

void ResetVersions() {
  resources.clear();
  sizeQueries = 0;
}
sim::ResetHook hook(&ResetVersions);

// Only upper-cases and turns "/" into "\", so "c:/a/b.dll" and "C:\A\B.DLL" share a key, but "."
// or ".." elements are kept as written.
std::string PathKey(const std::string& path) {
  std::string key = sim::AnsiUpperCase(path);
  for (char& c : key)
    if (c == '/') c = '\\';
  return key;
}

// The appended "\" flushes the last component, and empty components are dropped:
// "\StringFileInfo\\040904E4\ProductName" gives "STRINGFILEINFO\040904E4\PRODUCTNAME", and "\"
// gives "".
std::string NormalSubBlock(const std::string& subBlock) {
  std::string out, part;
  for (char c : subBlock + "\\") {
    if (c != '\\') {
      part += c;
    } else if (!part.empty()) {
      if (!out.empty()) out += '\\';
      out += sim::AnsiUpperCase(part);
      part.clear();
    }
  }
  return out;
}

void Pad(std::string& block) {
  while (block.size() % 4) block.push_back('\0');
}

void PutU32(std::string& block, std::uint32_t v) {
  char bytes[4];
  std::memcpy(bytes, &v, 4);
  block.append(bytes, 4);
}

std::uint32_t GetU32(const char* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Writes the header, the NUL-ended name, padding, then a u32 byte count ahead of the value, which
// VerQueryValueA skips. length is the value length it reports. Example: at offset 4,
// "VARFILEINFO\TRANSLATION" has name size 24 and ends at 40. The count sits at 40 and a 4-byte
// value at 44, so the entry size is 44.
void AddEntry(std::string& block, const std::string& name, const std::string& value, std::uint32_t length) {
  const size_t start = block.size();
  // Placeholder, patched below once the entry's full padded length is known.
  PutU32(block, 0);  // entry size, filled in below
  PutU32(block, length);
  PutU32(block, static_cast<std::uint32_t>(name.size() + 1));
  block += name;
  block.push_back('\0');
  Pad(block);
  PutU32(block, static_cast<std::uint32_t>(value.size()));
  block += value;
  Pad(block);
  const auto size = static_cast<std::uint32_t>(block.size() - start);
  std::memcpy(block.data() + start, &size, 4);
}

// The translation entry comes first, then each string entry in map order. Text values carry a
// trailing NUL that the reported length counts.
std::string BuildBlock(const sim::VersionResource& resource) {
  std::string block;
  PutU32(block, 0);
  if (!resource.translations.empty()) {
    std::string table;
    for (DWORD t : resource.translations) PutU32(table, t);
    AddEntry(block, "VARFILEINFO\\TRANSLATION", table, static_cast<std::uint32_t>(table.size()));
  }
  for (const auto& [key, values] : resource.strings)
    for (const auto& [name, text] : values)
      AddEntry(block, NormalSubBlock("StringFileInfo\\" + key + "\\" + name), text + '\0',
               static_cast<std::uint32_t>(text.size() + 1));
  // Total size is patched in last. A resource with no entries is just these 4 bytes, with a total
  // of 4.
  const auto size = static_cast<std::uint32_t>(block.size());
  std::memcpy(block.data(), &size, 4);
  return block;
}

const Resource* Find(const std::string& fileName) {
  auto it = resources.find(PathKey(fileName));
  return it == resources.end() ? nullptr : &it->second;
}

}  // namespace

namespace sim {

// The empty file lets FileExists pass in the queries, and any earlier resource for the path is
// replaced.
void SetVersionResource(const std::string& path, const VersionResource& resource) {
  if (!Exists(path)) AddFile(path, "");
  resources[PathKey(path)] = Resource{BuildBlock(resource), false};
}

// Language goes first in the key, then the code page: 0x04E40409 gives "040904E4".
void SetVersionResource(const std::string& path, DWORD translation, const std::map<std::string, std::string>& values) {
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(translation & 0xFFFF),
                static_cast<unsigned>(translation >> 16));
  SetVersionResource(path, VersionResource{{translation}, {{key, values}}});
}

// The resource still exists with a 4-byte block, so the size query succeeds and only the load
// fails.
void SetVersionResourceUnreadable(const std::string& path) {
  SetVersionResource(path, VersionResource{});
  resources[PathKey(path)].unreadable = true;
}

std::uint64_t VersionInfoSizeQueries() { return sizeQueries; }

}  // namespace sim

namespace platform {

// The checks run in order: missing file, then no resource. An existing file without a resource
// fails with ERROR_RESOURCE_DATA_NOT_FOUND.
DWORD GetFileVersionInfoSizeA(const std::string& fileName, DWORD* handle) {
  ++sizeQueries;
  if (handle) *handle = 0;
  if (!FileExists(fileName)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  const Resource* resource = Find(fileName);
  if (!resource) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(resource->block.size());
}

bool GetFileVersionInfoA(const std::string& fileName, DWORD, DWORD size, void* data) {
  if (!FileExists(fileName)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  const Resource* resource = Find(fileName);
  if (!resource) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return false;
  }
  if (resource->unreadable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // Copies at most size bytes; the block's own total field is copied unchanged.
  std::memcpy(data, resource->block.data(), std::min<size_t>(size, resource->block.size()));
  SetLastError(ERROR_SUCCESS);
  return true;
}

bool VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, UINT* length) {
  if (buffer) *buffer = nullptr;
  if (length) *length = 0;
  if (!block) return false;
  const char* base = static_cast<const char*>(block);
  const std::string wanted = NormalSubBlock(subBlock);
  const std::uint32_t total = GetU32(base);
  // Scans the entries linearly, and only while a full 12-byte header lies within the stated total.
  for (std::uint32_t at = 4; at + 12 <= total;) {
    const std::uint32_t entrySize = GetU32(base + at);
    // An entry shorter than its header or running past the total ends the scan.
    if (entrySize < 12 || entrySize > total - at) break;
    const std::uint32_t valueLength = GetU32(base + at + 4);
    const std::uint32_t nameSize = GetU32(base + at + 8);
    if (nameSize == 0) break;
    const char* name = base + at + 12;
    size_t valueAt = at + 12 + nameSize;
    // Rounds up to 4; the +4 below skips the value's byte count.
    valueAt += (4 - valueAt % 4) % 4;
    // The stored name drops its NUL, and both sides are upper-cased by NormalSubBlock, so matching
    // ignores case and empty components.
    if (wanted == std::string(name, nameSize - 1)) {
      if (buffer) *buffer = base + valueAt + 4;
      if (length) *length = valueLength;
      return true;
    }
    at += entrySize;
  }
  return false;
}

}  // namespace platform
