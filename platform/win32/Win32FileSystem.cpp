/*
 * Wraps the ANSI Win32 file-system calls behind the platform's own types, turning BOOL results
 * into bool and raw handles and FILETIME pairs into FindHandle values and 64-bit times.
 * FindFirstFileA, FindNextFileA and FindClose must run in that order on one FindHandle, each
 * result copied into FindData by Fill. Handle closes a kernel handle at the end of its scope, and
 * RemoveFolderLink, LoadFileToMemory and SaveMemoryToFile rely on that to close files before they
 * remove or return. LoadFileToMemory reports failure by throwing EOSError with the system's
 * message text. The other calls report it by their return value and leave the reason in the
 * thread's last error.
 */
#include <windows.h>

#include "platform/FileSystem.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {

// The high half goes above bit 32; a high word of 1 and a low word of 2 give 0x100000002.
FILETIME64 To64(const FILETIME& ft) {
  return (static_cast<FILETIME64>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
// Reverses To64: the cast to DWORD keeps the low 32 bits and the shift gives the high 32.
FILETIME From64(FILETIME64 v) {
  FILETIME ft;
  ft.dwLowDateTime = static_cast<DWORD>(v);
  ft.dwHighDateTime = static_cast<DWORD>(v >> 32);
  return ft;
}
// Copies only the attributes, the last write time and the long name; other fields of the find data
// are dropped.
void Fill(const WIN32_FIND_DATAA& w, FindData& data) {
  data.dwFileAttributes = w.dwFileAttributes;
  data.ftLastWriteTime = To64(w.ftLastWriteTime);
  data.cFileName = w.cFileName;
}

// Owns a kernel handle.
struct Handle {
  // INVALID_HANDLE_VALUE means nothing to close, so a failed CreateFileA can be held without
  // special handling.
  HANDLE h;
  ~Handle() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

// Gives the system's text for an error code, or an empty string when the system has none.
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call writes a pointer to a buffer it allocates into
  // the slot it is given, hence the address of text cast as the buffer; the buffer must go back
  // through LocalFree.
  const DWORD n = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string out = n && text ? std::string(text, n) : std::string();
  if (text) ::LocalFree(text);
  // Trims the trailing line break, full stop and spaces, so a message ending in ".\r\n" loses all
  // four characters and fits inside a longer sentence.
  while (!out.empty() && (out.back() == '\r' || out.back() == '\n' || out.back() == '.' || out.back() == ' '))
    out.pop_back();
  return out;
}

}  // namespace

FindHandle FindFirstFileA(const std::string& pattern, FindData& data) {
  WIN32_FIND_DATAA w{};
  HANDLE h = ::FindFirstFileA(pattern.c_str(), &w);
  // On failure data is left as it was and the caller gets an empty FindHandle; the reason stays in
  // the last error.
  if (h == INVALID_HANDLE_VALUE) return FindHandle{};
  Fill(w, data);
  return FindHandle{reinterpret_cast<std::intptr_t>(h)};
}

bool FindNextFileA(FindHandle& handle, FindData& data) {
  WIN32_FIND_DATAA w{};
  // A false result at the end of the listing leaves ERROR_NO_MORE_FILES in the last error, which
  // is how it differs from a failure.
  if (!::FindNextFileA(reinterpret_cast<HANDLE>(handle.Value()), &w)) return false;
  Fill(w, data);
  return true;
}

bool FindClose(FindHandle& handle) {
  // Release yields the raw value that ::FindClose closes, whether or not the close succeeds.
  return ::FindClose(reinterpret_cast<HANDLE>(handle.Release())) != FALSE;
}

DWORD GetFileAttributesA(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }
bool SetFileAttributesA(const std::string& path, DWORD attributes) {
  return ::SetFileAttributesA(path.c_str(), attributes) != FALSE;
}
bool DeleteFileA(const std::string& path) { return ::DeleteFileA(path.c_str()) != FALSE; }
bool CreateDirectoryA(const std::string& path) { return ::CreateDirectoryA(path.c_str(), nullptr) != FALSE; }
bool RemoveDirectoryA(const std::string& path) { return ::RemoveDirectoryA(path.c_str()) != FALSE; }
bool MoveFileExA(const std::string& existing, const std::string& target, DWORD flags) {
  return ::MoveFileExA(existing.c_str(), target.c_str(), flags) != FALSE;
}

// Removes a directory reparse point such as a junction without touching the folder it points to;
// anything else, including a file link, is refused.
bool RemoveFolderLink(const std::string& path) {
  {
    // Opened as the link, not through it: its own attributes say whether it is one.
    const Handle link{::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    // A missing path or denied access ends here with CreateFileA's error still in the last error.
    if (link.h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(link.h, &info)) return false;
    // Both bits must be set: a plain folder has only the directory bit and a file link only the
    // reparse bit.
    constexpr DWORD kFolderLink = FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY;
    if ((info.dwFileAttributes & kFolderLink) != kFolderLink) {
      // Wine: the handle is the folder behind the link, whose removal would take that folder.
      ::SetLastError(ERROR_NOT_A_REPARSE_POINT);
      // The inner block's end closes the handle before the removal below runs.
      return false;
    }
  }
  // On a link, RemoveDirectoryA removes the link, whatever the folder behind it holds. Should the
  // link be swapped for a real folder meanwhile, only an empty folder could go.
  return ::RemoveDirectoryA(path.c_str()) != FALSE;
}
// With failIfExists an existing target makes the copy fail instead of being overwritten.
bool CopyFileA(const std::string& existing, const std::string& target, bool failIfExists) {
  return ::CopyFileA(existing.c_str(), target.c_str(), failIfExists ? TRUE : FALSE) != FALSE;
}

// The wide form, for paths that the ANSI code page cannot spell.
bool CopyFileW(const std::u16string& existing, const std::u16string& target, bool failIfExists) {
  return ::CopyFileW(win32::ToW(existing).c_str(), win32::ToW(target).c_str(),
                     failIfExists ? TRUE : FALSE) != FALSE;
}

std::string GetCurrentDirectoryA() {
  char buffer[MAX_PATH + 1] = {};
  // A result above MAX_PATH is the size the path would need, so a path too long for the buffer,
  // like a failure (0), yields an empty string.
  const DWORD n = ::GetCurrentDirectoryA(MAX_PATH + 1, buffer);
  return n && n <= MAX_PATH ? std::string(buffer, n) : std::string();
}
bool SetCurrentDirectoryA(const std::string& path) { return ::SetCurrentDirectoryA(path.c_str()) != FALSE; }

std::string GetTempPathA() {
  char buffer[MAX_PATH + 1] = {};
  ::GetTempPathA(MAX_PATH, buffer);
  return std::string(buffer);
}

// Converts through the system's FILETIME form in both directions; localTime is untouched on
// failure.
bool FileTimeToLocalFileTime(FILETIME64 fileTime, FILETIME64& localTime) {
  const FILETIME in = From64(fileTime);
  FILETIME out{};
  if (!::FileTimeToLocalFileTime(&in, &out)) return false;
  localTime = To64(out);
  return true;
}

// fatDate and fatTime are written only when the conversion succeeds.
bool FileTimeToDosDateTime(FILETIME64 fileTime, std::uint16_t& fatDate, std::uint16_t& fatTime) {
  const FILETIME in = From64(fileTime);
  WORD d = 0, t = 0;  // system types differ from the fixed-width ones
  if (!::FileTimeToDosDateTime(&in, &d, &t)) return false;
  fatDate = d;
  fatTime = t;
  return true;
}

// A folder is not a file here, and a path whose attributes cannot be read counts as missing.
bool FileExists(const std::string& path) {
  const DWORD a = ::GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Reads a whole file into a string of bytes, or throws EOSError with the system's code and
// message.
std::string LoadFileToMemory(const std::string& path) {
  Handle f{::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (f.h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    throw EOSError("Cannot open file \"" + path + "\". " + SystemMessage(code), code);
  }
  LARGE_INTEGER size{};
  // Files of 2 GiB or more are refused, so each read length below fits the DWORD that ReadFile
  // takes.
  if (!::GetFileSizeEx(f.h, &size) || size.QuadPart > 0x7FFFFFFF) {
    const DWORD code = ::GetLastError();
    throw EOSError("Stream read error: " + SystemMessage(code), code);
  }
  // An empty file skips the loop and returns an empty string.
  std::string out(static_cast<size_t>(size.QuadPart), '\0');
  size_t done = 0;
  while (done < out.size()) {
    ::DWORD got = 0;
    // A read of zero bytes before the expected size means the file shrank meanwhile; it is treated
    // as an error rather than looping forever.
    if (!::ReadFile(f.h, out.data() + done, static_cast<DWORD>(out.size() - done), &got, nullptr) || got == 0) {
      const DWORD code = ::GetLastError();
      throw EOSError("Stream read error: " + SystemMessage(code), code);
    }
    done += got;
  }
  return out;
}

// Replaces the file with the given bytes and returns false, with no file left, if any step fails.
bool SaveMemoryToFile(const std::string& path, const std::string& bytes) {
  bool written = false;
  {
    // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others from opening it
    // while it is written.
    Handle f{::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr)};
    if (f.h == INVALID_HANDLE_VALUE) return false;
    size_t done = 0;
    // Starts true so that empty bytes, which skip the loop, count as written once flushed.
    written = true;
    while (done < bytes.size()) {
      ::DWORD put = 0;
      if (!::WriteFile(f.h, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &put, nullptr) ||
          put == 0) {
        written = false;
        break;
      }
      done += put;
    }
    // A move over the old file must never land before the bytes it names.
    if (written && !::FlushFileBuffers(f.h)) written = false;
  }
  // The inner block has closed the handle by now, which the deletion below needs.
  if (written) return true;
  // A half-written file would be taken for the reader's data by the next restore.
  const DWORD code = ::GetLastError();
  ::DeleteFileA(path.c_str());
  ::SetLastError(code);
  return false;
}

}  // namespace platform
