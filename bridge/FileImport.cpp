#include "bridge/FileImport.h"

#include "config/Resources.h"
#include "config/Unicode.h"
#include "digest/MessageDigests.h"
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
  return at == std::string::npos ? path : path.substr(at + sizeof kPrefix - 1);
}

std::u16string SafeFileName(const std::u16string& path) {
  const auto separator = path.find_last_of(u"\\:");
  const std::u16string name = separator == std::u16string::npos ? path : path.substr(separator + 1);
  if (IsAsciiText(path)) return name;
  const auto last = path.find_last_of(u".\\:");
  const std::u16string extension =
      last != std::u16string::npos && path[last] == u'.' ? path.substr(last) : std::u16string();
  const std::string hex = Md5Hex(WideToUtf8(name));
  return std::u16string(hex.begin(), hex.end()) + extension;
}
