/*
 * Wraps the folder change notification calls in ChangeNotification values.
 * FindFirstChangeNotificationA starts watching and gives an empty value on failure;
 * WaitForSingleObject waits for a change; FindNextChangeNotification rearms the wait after each
 * signal; FindCloseChangeNotification ends it.
 */
#include <windows.h>

#include "platform/FolderChanges.h"

namespace platform {

namespace {
// Reads the raw handle without taking it out of the ChangeNotification.
HANDLE H(const ChangeNotification& handle) { return reinterpret_cast<HANDLE>(handle.Value()); }
}  // namespace

ChangeNotification FindFirstChangeNotificationA(const std::string& folder, bool watchSubtree, DWORD filter) {
  const HANDLE h = ::FindFirstChangeNotificationA(folder.c_str(), watchSubtree ? TRUE : FALSE, filter);
  if (h == INVALID_HANDLE_VALUE) return ChangeNotification{};
  return ChangeNotification{reinterpret_cast<std::intptr_t>(h)};
}

bool FindNextChangeNotification(ChangeNotification& handle) {
  return ::FindNextChangeNotification(H(handle)) != FALSE;
}

bool FindCloseChangeNotification(ChangeNotification& handle) {
  // Release yields the value that is closed, whatever the result of the close.
  return ::FindCloseChangeNotification(reinterpret_cast<HANDLE>(handle.Release())) != FALSE;
}

// Returns the raw wait result, such as WAIT_OBJECT_0 on a change or WAIT_TIMEOUT.
DWORD WaitForSingleObject(const ChangeNotification& handle, DWORD milliseconds) {
  return ::WaitForSingleObject(H(handle), milliseconds);
}

}  // namespace platform
