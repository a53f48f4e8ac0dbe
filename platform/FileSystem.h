// Files and folders: the ANSI file functions of Windows, one wrapper each.
// Every operation sets the last error (GetLastError) as its Win32 counterpart does.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace platform {

#ifndef FILE_ATTRIBUTE_READONLY
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
#endif
#ifndef FILE_ATTRIBUTE_HIDDEN
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
#endif
#ifndef FILE_ATTRIBUTE_SYSTEM
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
#endif
#ifndef FILE_ATTRIBUTE_VOLUME
constexpr DWORD FILE_ATTRIBUTE_VOLUME = 0x08;
#endif
#ifndef FILE_ATTRIBUTE_DIRECTORY
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
#endif
#ifndef FILE_ATTRIBUTE_ARCHIVE
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
#endif
#ifndef FILE_ATTRIBUTE_REPARSE_POINT
// A junction or a symbolic link (Wine shows a host symbolic link to a folder so, as 0x410).
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
#endif
#ifndef FILE_ATTRIBUTE_NORMAL
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
#endif
#ifndef INVALID_FILE_ATTRIBUTES
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
#endif

struct FindData {
  DWORD dwFileAttributes = 0;
  FILETIME64 ftLastWriteTime = 0;
  std::string cFileName;
};

// A find handle (FindFirstFileA); closed with FindClose, or when it goes out of scope.
class FindHandle {
public:
  FindHandle() = default;
  explicit FindHandle(std::intptr_t value) : value_(value) {}
  FindHandle(FindHandle&& other) noexcept : value_(other.value_) { other.value_ = -1; }
  FindHandle& operator=(FindHandle&& other) noexcept;
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle();
  bool Valid() const { return value_ != -1; }
  std::intptr_t Value() const { return value_; }
  std::intptr_t Release() { auto v = value_; value_ = -1; return v; }

private:
  std::intptr_t value_ = -1;
};

// Pattern: a path whose last element may hold * and ? wildcards. An invalid handle on failure.
FindHandle FindFirstFileA(const std::string& pattern, FindData& data);
bool FindNextFileA(FindHandle& handle, FindData& data);
bool FindClose(FindHandle& handle);

DWORD GetFileAttributesA(const std::string& path);
bool SetFileAttributesA(const std::string& path, DWORD attributes);
bool DeleteFileA(const std::string& path);
bool CreateDirectoryA(const std::string& path);
bool RemoveDirectoryA(const std::string& path);
// Removes a link to a folder (a junction or a symbolic link) itself, never the folder behind it.
// Only a path that the system opens as a link is removed; anything else is left alone (false).
// Wine opens a host symbolic link as the folder it points to, so there the link stays.
bool RemoveFolderLink(const std::string& path);
bool CopyFileA(const std::string& existing, const std::string& target, bool failIfExists);
// The Unicode copy, for paths that the ANSI code page can't hold.
bool CopyFileW(const std::u16string& existing, const std::u16string& target, bool failIfExists);

// Current directory of the process; the empty text on failure.
std::string GetCurrentDirectoryA();
bool SetCurrentDirectoryA(const std::string& path);

// GetTempPathA with a buffer of 260: the temporary folder with a trailing "\", empty on failure.
std::string GetTempPathA();

bool FileTimeToLocalFileTime(FILETIME64 fileTime, FILETIME64& localTime);
bool FileTimeToDosDateTime(FILETIME64 fileTime, std::uint16_t& fatDate, std::uint16_t& fatTime);

#ifndef MOVEFILE_REPLACE_EXISTING
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
#endif
#ifndef MOVEFILE_WRITE_THROUGH
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
#endif
// Renames a file, on the same volume; with MOVEFILE_REPLACE_EXISTING over a file of the target's
// name (not over a folder, a read-only file or one held open), which is then either the old file
// or the moved one, never a mix. MOVEFILE_WRITE_THROUGH returns once the move is on the disk.
bool MoveFileExA(const std::string& existing, const std::string& target, DWORD flags);

// The run-time library's FileExists: the path names an existing file (not a folder).
bool FileExists(const std::string& path);
// The run-time library's DirectoryExists: the path names an existing folder.
bool DirectoryExists(const std::string& path);

// Reads a whole file (opened for reading, others may read too). Raises EOSError
// ("Cannot open file ..." with the system's reason) when it cannot be opened or read.
std::string LoadFileToMemory(const std::string& path);
// Writes a whole file: a new one, or one that replaces the content of the file of that name
// (CreateFileA with CREATE_ALWAYS, nobody else may read meanwhile). False, with the last error
// set, when it cannot be created or fully written (a read-only or locked file, a missing folder,
// a write-protected medium); a file that could only be written in part is removed again. The
// bytes are on the disk when it returns true (FlushFileBuffers).
bool SaveMemoryToFile(const std::string& path, const std::string& bytes);

}  // namespace platform
