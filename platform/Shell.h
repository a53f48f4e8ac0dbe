// Shell folders: SHGetSpecialFolderLocation and SHGetPathFromIDListA.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Types.h"
#include "platform/Windows.h"

namespace platform {

// An item-id list made by the shell; freed through the shell's allocator (SHGetMalloc, then the
// allocator's Free and Release) when it goes out of scope.
class ItemIdList {
public:
  ItemIdList() = default;
  explicit ItemIdList(std::intptr_t value) : value_(value) {}
  ItemIdList(ItemIdList&& other) noexcept : value_(other.value_) { other.value_ = 0; }
  ItemIdList& operator=(ItemIdList&& other) noexcept;
  ItemIdList(const ItemIdList&) = delete;
  ItemIdList& operator=(const ItemIdList&) = delete;
  ~ItemIdList();
  bool Valid() const { return value_ != 0; }
  std::intptr_t Value() const { return value_; }
  std::intptr_t Release() { auto v = value_; value_ = 0; return v; }

private:
  std::intptr_t value_ = 0;
};

// Frees the list through the shell's allocator; the list is empty afterwards.
void FreeItemIdList(ItemIdList& list);

// SHGetSpecialFolderLocation with no owner window. The HRESULT; on success list holds the location.
HRESULT SHGetSpecialFolderLocation(int csidl, ItemIdList& list);

// SHGetPathFromIDListA into a zero-filled buffer of 1025 characters; path is the buffer's text
// up to its first NUL (empty when the location has no file-system path).
bool SHGetPathFromIDListA(const ItemIdList& list, std::string& path);

// ShellExecuteA: verb, parameters and directory may be null (none). The result is the system's
// instance value: greater than 32 on success, an error code otherwise.
std::intptr_t ShellExecuteA(HWND owner, const char* verb, const std::string& file,
                            const char* parameters, const char* directory, int showCommand);

// ShellExecuteW with the verb "open", no parameters and no working folder: the file or address
// reaches the shell in UTF-16 as it is. The result is as ShellExecuteA's.
std::intptr_t ShellOpenW(HWND owner, const std::u16string& file, int showCommand);

}  // namespace platform
