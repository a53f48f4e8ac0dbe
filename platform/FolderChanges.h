// Change notification on a folder: FindFirstChangeNotificationA and its companions, one wrapper
// each. Every operation sets the last error (GetLastError) as its Win32 counterpart does.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace platform {

#ifndef FILE_NOTIFY_CHANGE_FILE_NAME
constexpr DWORD FILE_NOTIFY_CHANGE_FILE_NAME = 0x00000001;
#endif
#ifndef FILE_NOTIFY_CHANGE_DIR_NAME
constexpr DWORD FILE_NOTIFY_CHANGE_DIR_NAME = 0x00000002;
#endif

// A change-notification handle; closed with FindCloseChangeNotification, or when it goes out of
// scope.
class ChangeNotification {
public:
  ChangeNotification() = default;
  explicit ChangeNotification(std::intptr_t value) : value_(value) {}
  ChangeNotification(ChangeNotification&& other) noexcept : value_(other.value_) { other.value_ = -1; }
  ChangeNotification& operator=(ChangeNotification&& other) noexcept;
  ChangeNotification(const ChangeNotification&) = delete;
  ChangeNotification& operator=(const ChangeNotification&) = delete;
  ~ChangeNotification();
  bool Valid() const { return value_ != -1; }
  std::intptr_t Value() const { return value_; }
  std::intptr_t Release() { auto v = value_; value_ = -1; return v; }

private:
  std::intptr_t value_ = -1;
};

// Watches the folder (with every folder below it when watchSubtree is set) for the changes of
// the filter. An invalid handle on failure (a missing folder, for one).
ChangeNotification FindFirstChangeNotificationA(const std::string& folder, bool watchSubtree, DWORD filter);
// Re-arms the handle after it was signalled.
bool FindNextChangeNotification(ChangeNotification& handle);
bool FindCloseChangeNotification(ChangeNotification& handle);
// WAIT_OBJECT_0 when a change was signalled since the handle was made or last re-armed,
// WAIT_TIMEOUT, or WAIT_FAILED.
DWORD WaitForSingleObject(const ChangeNotification& handle, DWORD milliseconds);

}  // namespace platform
