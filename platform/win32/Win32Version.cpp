/*
 * Wraps the ANSI version-information calls of the Windows API behind std::string names and
 * optional out-pointers: GetFileVersionInfoSizeA gives the size of the block, GetFileVersionInfoA
 * fills a caller's buffer of that size, and VerQueryValueA reads one sub-block out of that buffer.
 */
#include <windows.h>

#include "platform/Version.h"

namespace platform {

DWORD GetFileVersionInfoSizeA(const std::string& fileName, DWORD* handle) {
  ::DWORD winHandle = 0;
  const ::DWORD size = ::GetFileVersionInfoSizeA(fileName.c_str(), &winHandle);
  // A null handle pointer is allowed; the size is still returned.
  if (handle) *handle = winHandle;
  return size;
}

bool GetFileVersionInfoA(const std::string& fileName, DWORD handle, DWORD size, void* data) {
  return ::GetFileVersionInfoA(fileName.c_str(), handle, size, data) != FALSE;
}

bool VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, UINT* length) {
  void* found = nullptr;
  ::UINT winLength = 0;
  const BOOL ok = ::VerQueryValueA(block, subBlock.c_str(), &found, &winLength);
  // On failure both outputs are set to null and zero rather than left as the API leaves them.
  if (buffer) *buffer = ok ? found : nullptr;
  if (length) *length = ok ? winLength : 0;
  return ok != FALSE;
}

}  // namespace platform
