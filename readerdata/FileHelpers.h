// File-system helpers of the reader-data synchronisation.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

using TPathList = std::vector<std::string>;

void ClearFileAttr(const std::string& path, std::uint16_t mask);
void DeleteFilesIn(const std::string& folder);
// Raises platform::EOSError when it cannot change into the parent folder or back.
void DeleteFolderTree(const std::string& folder);
std::string GetSpecialFolder(int csidl);
std::string GetTempDir();
bool IsFolderWritable(const std::string& folder);
void ListFolders(TPathList& list, const std::string& folder, bool recursive);
void ListFiles(TPathList& list, const std::string& folder, bool recursive);
// Last-write time as local MS-DOS date (high word) and time (low word); -1 for no file.
std::int32_t FileAge(const std::string& path);
bool IsNewerFile(const std::string& a, const std::string& b);
// Index of the first entry equal to text, letter case ignored; -1 when none.
int IndexOfText(const TPathList& list, const std::string& text);
TPathList MergeNewestFiles(const TPathList& first, const TPathList& second);
// Creates the folder with all missing parents; raises only for an empty path.
bool ForceDirectories(const std::string& path);

// Guarded: a Windows source may have the shell's macros already, with the same values.
#ifndef CSIDL_PERSONAL
constexpr int CSIDL_PERSONAL = 5;
#endif
#ifndef CSIDL_APPDATA
constexpr int CSIDL_APPDATA = 26;
#endif
#ifndef CSIDL_COMMON_APPDATA
constexpr int CSIDL_COMMON_APPDATA = 35;
#endif
