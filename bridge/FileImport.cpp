/*
 * Turns the page's texts and the reader's chosen file into the import's dialog filter, source and
 * target paths and stored name. ResourcePath and ImportTargetFolder first reject text holding a
 * NUL, then turn slashes and cut the file prefix. StoredFileName hashes a non-ASCII name through
 * SafeFileName, then checks the narrowed result with IsPlainFileName.
 */
#include "bridge/FileImport.h"

#include "app/resource.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "digest/MessageDigests.h"
#include "platform/Text.h"
#include "platform/Windows.h"

std::string ImportFilter(const std::string& kind) {
  if (kind == "1") return platform::LoadStringA(IDS_FILTER_IMAGES);
  if (kind == "2") return platform::LoadStringA(IDS_FILTER_VIDEO);
  if (kind == "3") return platform::LoadStringA(IDS_FILTER_AUDIO);
  if (kind == "4")
    return platform::LoadStringA(IDS_FILTER_DOCUMENTS) + "|" + platform::LoadStringA(IDS_FILTER_ANY);
  return platform::LoadStringA(IDS_FILTER_ANY);
}

std::string AfterFilePrefix(const std::string& path) {
  static constexpr char kPrefix[] = "file:\\\\\\";
  const auto at = path.find(kPrefix);
  // sizeof kPrefix - 1 is the prefix's length without its terminator, so "file:\\\C:\a.txt" gives
  // "C:\a.txt".
  return at == std::string::npos ? path : path.substr(at + sizeof kPrefix - 1);
}

bool UsableAsPath(const std::string& pageText) { return pageText.find('\0') == std::string::npos; }

std::optional<std::string> ResourcePath(const std::string& location) {
  if (!UsableAsPath(location)) return std::nullopt;
  return AfterFilePrefix(ToBackslashPath(location));
}

std::optional<std::string> ImportTargetFolder(const std::string& pageFolder) {
  if (!UsableAsPath(pageFolder)) return std::nullopt;
  const std::string folder = AfterFilePrefix(IncludeTrailingBackslash(ToBackslashPath(pageFolder)));
  return IncludeTrailingBackslash(ToBackslashPath(folder + "../" + "resources\\_mydata_"));
}

std::u16string SafeFileName(const std::u16string& path) {
  const auto separator = path.find_last_of(u"\\:");
  const std::u16string name = separator == std::u16string::npos ? path : path.substr(separator + 1);
  // The test covers the whole path, so a non-ASCII folder alone is enough to hash even a plain
  // ASCII name.
  if (IsAsciiText(path)) return name;
  // Dots and separators are searched together, so a dot in a folder name, as in "C:\a.b\file",
  // gives no extension.
  const auto last = path.find_last_of(u".\\:");
  const std::u16string extension =
      last != std::u16string::npos && path[last] == u'.' ? path.substr(last) : std::u16string();
  const std::string hex = Md5Hex(WideToUtf8(name));
  return std::u16string(hex.begin(), hex.end()) + extension;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // A lead byte in the last place has no partner and is checked as a byte of its own.
    if (platform::IsDBCSLeadByte(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') return false;
  }
  return true;
}

std::optional<std::string> StoredFileName(const std::u16string& chosenPath) {
  std::string name = WideToAnsiNoBestFit(SafeFileName(chosenPath));
  if (!IsPlainFileName(name)) return std::nullopt;
  return name;
}
