/*
 * Wraps shell calls for special folders and for opening files. SHGetSpecialFolderLocation gives an
 * ItemIdList that SHGetPathFromIDListA turns into a path and FreeItemIdList releases through the
 * shell's allocator.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/Shell.h"
#include "platform/win32/Wide.h"

namespace platform {
namespace {
LPITEMIDLIST Raw(const ItemIdList& list) { return reinterpret_cast<LPITEMIDLIST>(list.Value()); }
}  // namespace

// The list is taken out of its holder first; the shell's allocator then frees the memory.
void FreeItemIdList(ItemIdList& list) {
  LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(list.Release());
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(::SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(pidl);
    allocator->Release();
  }
}

// list is set only on success and kept as it was otherwise.
HRESULT SHGetSpecialFolderLocation(int csidl, ItemIdList& list) {
  LPITEMIDLIST pidl = nullptr;
  const ::HRESULT hr = ::SHGetSpecialFolderLocation(nullptr, csidl, &pidl);
  if (SUCCEEDED(hr)) list = ItemIdList{reinterpret_cast<std::intptr_t>(pidl)};
  return hr;
}

bool SHGetPathFromIDListA(const ItemIdList& list, std::string& path) {
  // Zeroed, so a failed conversion gives an empty path.
  char buffer[1025] = {};
  if (!list.Valid()) {  // the shell does not check for a missing list
    path.clear();
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const BOOL ok = ::SHGetPathFromIDListA(Raw(list), buffer);
  path = buffer;
  return ok != FALSE;
}

// Returns the system's HINSTANCE result as an integer: values above 32 mean success, smaller ones
// are error codes.
std::intptr_t ShellExecuteA(HWND owner, const char* verb, const std::string& file,
                            const char* parameters, const char* directory, int showCommand) {
  const ::HINSTANCE result = ::ShellExecuteA(reinterpret_cast<::HWND>(owner), verb, file.c_str(),
                                             parameters, directory, showCommand);
  return reinterpret_cast<std::intptr_t>(result);
}

// Opens a file with its default program through the "open" verb; the result reads as in
// ShellExecuteA.
std::intptr_t ShellOpenW(HWND owner, const std::u16string& file, int showCommand) {
  const ::HINSTANCE result = ::ShellExecuteW(reinterpret_cast<::HWND>(owner), L"open", win32::ToW(file).c_str(),
                                             nullptr, nullptr, showCommand);
  return reinterpret_cast<std::intptr_t>(result);
}

}  // namespace platform
