// File ages and the merge of two file lists by name, the newer file of each name winning.
#include "config/Paths.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/FolderSearch.h"

std::int32_t FileAge(const std::string& path) {
  platform::FindData data;
  {
    platform::FindHandle search = platform::FindFirstFileA(path, data);
    if (!search.Valid()) return -1;
    platform::FindClose(search);
  }
  if (readerdata::IsDirectory(data.dwFileAttributes)) return -1;
  platform::FILETIME64 local = 0;
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  // Local time, as the reader's clock shows it; a time before 1980 or after 2107 has no age.
  if (!platform::FileTimeToLocalFileTime(data.ftLastWriteTime, local) ||
      !platform::FileTimeToDosDateTime(local, date, time))
    return -1;
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(date) << 16) | time);
}

bool IsNewerFile(const std::string& a, const std::string& b) { return FileAge(a) > FileAge(b); }

int IndexOfText(const TPathList& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (platform::CompareStringA(platform::LOCALE_USER_DEFAULT, platform::NORM_IGNORECASE, list[i], text) ==
        platform::CSTR_EQUAL)
      return static_cast<int>(i);
  return -1;
}

TPathList MergeNewestFiles(const TPathList& first, const TPathList& second) {
  TPathList result = first;
  TPathList names;
  names.reserve(first.size() + second.size());
  for (const auto& path : first) names.push_back(ExtractFileName(path));
  for (const auto& path : second) {
    const std::string name = ExtractFileName(path);
    const int k = IndexOfText(names, name);
    if (k < 0) {
      result.push_back(path);
      names.push_back(name);
    } else if (IsNewerFile(path, result[k])) {
      // The name keeps the spelling stored first; only the winning path changes.
      result[k] = path;
    }
  }
  return result;
}
