// Control of the version resources of files in the simulated volume. A file given none has no
// resources at all (GetFileVersionInfoSizeA fails with ERROR_RESOURCE_DATA_NOT_FOUND).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace sim {

struct VersionResource {
  // The translation table: language in the low 16 bits, code page in the high 16 bits.
  // Empty: the resource has no translation table.
  std::vector<platform::DWORD> translations;
  // String tables by key (language and code page as 8 hex digits, e.g. "040904E4"), each mapping
  // value names to texts.
  std::map<std::string, std::map<std::string, std::string>> strings;
};

// Gives the file a version resource (an empty file is added when none exists at the path).
void SetVersionResource(const std::string& path, const VersionResource& resource);
// The usual shape: one translation and its string table.
void SetVersionResource(const std::string& path, platform::DWORD translation,
                        const std::map<std::string, std::string>& values);
// The file reports a version resource of some size, but loading it fails (ERROR_ACCESS_DENIED).
void SetVersionResourceUnreadable(const std::string& path);
// Calls of GetFileVersionInfoSizeA since the last reset.
std::uint64_t VersionInfoSizeQueries();

}  // namespace sim
