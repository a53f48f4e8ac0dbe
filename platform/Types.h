// Basic types and constants shared by the platform operations.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

// The constants below are guarded: a Windows source that includes <windows.h> first gets the
// system's macros, which have the same values.
namespace platform {

using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using HRESULT = std::int32_t;
// A 64-bit FILETIME: 100-ns intervals since 1601-01-01.
using FILETIME64 = std::uint64_t;

#ifndef CP_ACP
constexpr UINT CP_ACP = 0;
#endif
#ifndef CP_UTF8
constexpr UINT CP_UTF8 = 65001;
#endif

#ifndef ERROR_SUCCESS
constexpr DWORD ERROR_SUCCESS = 0;
#endif
#ifndef ERROR_FILE_NOT_FOUND
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
#endif
#ifndef ERROR_PATH_NOT_FOUND
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
#endif
#ifndef ERROR_ACCESS_DENIED
constexpr DWORD ERROR_ACCESS_DENIED = 5;
#endif
#ifndef ERROR_INVALID_HANDLE
constexpr DWORD ERROR_INVALID_HANDLE = 6;
#endif
#ifndef ERROR_NO_MORE_FILES
constexpr DWORD ERROR_NO_MORE_FILES = 18;
#endif
#ifndef ERROR_WRITE_PROTECT
constexpr DWORD ERROR_WRITE_PROTECT = 19;
#endif
#ifndef ERROR_SHARING_VIOLATION
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
#endif
#ifndef ERROR_FILE_EXISTS
constexpr DWORD ERROR_FILE_EXISTS = 80;
#endif
#ifndef ERROR_INVALID_PARAMETER
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
#endif
#ifndef ERROR_DIR_NOT_EMPTY
constexpr DWORD ERROR_DIR_NOT_EMPTY = 145;
#endif
#ifndef ERROR_ALREADY_EXISTS
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
#endif

// An operating-system error raised to the caller: the message and the system error code.
class EOSError : public std::runtime_error {
public:
  EOSError(const std::string& message, DWORD code) : std::runtime_error(message), code_(code) {}
  DWORD Code() const { return code_; }

private:
  DWORD code_;
};

// Last error of the calling thread, as the previous platform operation left it.
DWORD GetLastError();
void SetLastError(DWORD code);

}  // namespace platform
