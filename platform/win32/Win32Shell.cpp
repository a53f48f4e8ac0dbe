#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/Shell.h"

namespace platform {
namespace {
LPITEMIDLIST Raw(const ItemIdList& list) { return reinterpret_cast<LPITEMIDLIST>(list.Value()); }
}  // namespace

void FreeItemIdList(ItemIdList& list) {
  LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(list.Release());
  IMalloc* allocator = nullptr;
  if (SUCCEEDED(::SHGetMalloc(&allocator)) && allocator) {
    allocator->Free(pidl);
    allocator->Release();
  }
}

HRESULT SHGetSpecialFolderLocation(int csidl, ItemIdList& list) {
  LPITEMIDLIST pidl = nullptr;
  const ::HRESULT hr = ::SHGetSpecialFolderLocation(nullptr, csidl, &pidl);
  if (SUCCEEDED(hr)) list = ItemIdList{reinterpret_cast<std::intptr_t>(pidl)};
  return hr;
}

bool ShellExecuteA(HWND owner, const std::string& verb, const std::string& file,
                   const std::string& parameters, const std::string& directory, int showCommand) {
  const auto text = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
  const HINSTANCE result =
      ::ShellExecuteA(reinterpret_cast<::HWND>(owner), text(verb), text(file), text(parameters),
                      text(directory), showCommand);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

bool SHGetPathFromIDListA(const ItemIdList& list, std::string& path) {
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

}  // namespace platform
