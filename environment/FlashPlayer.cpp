#include "environment/FlashPlayer.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "environment/Registry.h"
#include "platform/FileSystem.h"
#include "platform/Version.h"

namespace {

constexpr char kPlayerKey[] = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32";
constexpr char kNoVersion[] = "????";

struct VersionValue {
  const char* data = nullptr;
  platform::UINT length = 0;
};

VersionValue QueryValue(const void* resource, const std::string& path, const std::string& name) {
  const void* data = nullptr;
  platform::UINT length = 0;
  // A failed query, a zero length or a null pointer all give the empty value, whose null data
  // callers test for absence.
  if (!platform::VerQueryValueA(resource, path + name, &data, &length) || length == 0 || !data) return {};
  return {static_cast<const char*>(data), length};
}

// The text at a value: up to its null, and never past the end of the loaded resource.
std::string TextAt(const VersionValue& value, const std::vector<char>& resource) {
  const char* begin = resource.data();
  const char* end = begin + resource.size();
  // When the pointer lies inside the loaded copy, the scan is bounded by that copy's end rather
  // than the reported length, so a missing terminator stops at the buffer end.
  const size_t limit = value.data >= begin && value.data < end ? static_cast<size_t>(end - value.data) : value.length;
  size_t n = 0;
  while (n < limit && value.data[n] != '\0') ++n;
  return std::string(value.data, n);
}

// A whole text holding a decimal integer, with an optional sign.
bool ToInteger(const std::string& text, std::int32_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {
    ++first;
    // from_chars takes a leading minus but not a plus, so a plus is skipped by hand; "+-5" is
    // refused here, since it would otherwise parse as -5.
    if (first != last && *first == '-') return false;
  }
  const auto [ptr, ec] = std::from_chars(first, last, out, 10);
  return ec == std::errc() && ptr == last;
}

}  // namespace

const void* QueryVersionValue(const void* resource, const std::string& path, const std::string& name) {
  return QueryValue(resource, path, name).data;
}

std::string GetFileVersionString(const std::string& fileName) {
  std::string result = kNoVersion;
  platform::DWORD handle = 0;
  const platform::DWORD size = platform::GetFileVersionInfoSizeA(fileName, &handle);
  if (size != 0) {
    std::vector<char> resource(static_cast<size_t>(size) + 2, '\0');
    if (platform::GetFileVersionInfoA(fileName, handle, size, resource.data())) {
      // Without a translation table there is no string table to name: the version is unknown
      // while the resource exists, so the result is the empty text, as for a missing FileVersion.
      result.clear();
      const VersionValue translation = QueryValue(resource.data(), "\\\\VarFileInfo\\\\", "Translation");
      // The first Translation entry holds the language in its low word and the code page in its
      // high word; 0x04B00409 becomes the key "040904B0".
      if (translation.length >= 4) {
        std::uint32_t entry = 0;
        std::memcpy(&entry, translation.data, sizeof entry);
        char key[9];
        std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(entry & 0xFFFF),
                      static_cast<unsigned>(entry >> 16));
        const VersionValue version =
            QueryValue(resource.data(), std::string("\\\\StringFileInfo\\\\") + key + "\\\\", "FileVersion");
        if (version.data) result = TextAt(version, resource);
      }
    }
  }
  for (char& c : result)
    if (c == ',') c = '.';
  return result;
}

std::string GetShortVersionString(const std::string& fileName) {
  const std::string v = GetFileVersionString(fileName);
  const size_t first = v.find('.');
  if (first == std::string::npos) return v;
  const size_t second = v.find('.', first + 1);
  return second == std::string::npos ? v : v.substr(0, second);
}

std::string RegisteredPlayerFile() {
  try {
    TRegistry registry(platform::KEY_READ);
    registry.SetRootKey(platform::HKEY_CLASSES_ROOT);
    if (!registry.KeyExists(kPlayerKey) || !registry.OpenKey(kPlayerKey)) return {};
    std::string path;
    try {
      path = registry.ReadString("");
    } catch (const ERegistryException&) {
      // A default value that is not text counts as no registered file.
      path.clear();
    }
    if (path.empty() || !platform::FileExists(path)) return {};
    return path;
  } catch (const std::exception&) {
    return {};
  }
}

bool IsFlashPlayerInstalled(const std::string& minMajor) {
  try {
    const std::string path = RegisteredPlayerFile();
    if (path.empty()) return false;
    const std::string version = GetFileVersionString(path);
    const size_t dot = version.find('.');
    if (dot == std::string::npos) return false;
    std::int32_t major = 0;
    std::int32_t wanted = 0;
    if (!ToInteger(version.substr(0, dot), major) || !ToInteger(minMajor, wanted)) return false;
    return major >= wanted;
  } catch (const std::exception&) {
    return false;
  }
}

std::string FlashPlayerVersion() {
  const std::string path = RegisteredPlayerFile();
  return path.empty() ? "????" : GetFileVersionString(path);
}
