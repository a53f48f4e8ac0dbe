// Version resources of executable files: the ANSI functions of Windows, one wrapper each.
// They set the last error as their Win32 counterparts do.
#pragma once
#include <string>

#include "platform/Types.h"

namespace platform {

#ifndef ERROR_RESOURCE_DATA_NOT_FOUND
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
#endif
#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
#endif

// Size of the file's version resource as GetFileVersionInfoA needs it; 0 when there is none.
DWORD GetFileVersionInfoSizeA(const std::string& fileName, DWORD* handle);
// Loads the version resource into data (size bytes).
bool GetFileVersionInfoA(const std::string& fileName, DWORD handle, DWORD size, void* data);
// Looks a sub-block ("\VarFileInfo\Translation", "\StringFileInfo\<key>\<name>") up in a loaded
// resource: a pointer into it and the value's length (characters for text, bytes otherwise).
bool VerQueryValueA(const void* block, const std::string& subBlock, const void** buffer, UINT* length);

}  // namespace platform
