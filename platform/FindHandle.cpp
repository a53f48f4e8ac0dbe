/*
 * Closes the held find handle with FindClose when a move replaces it or when it is destroyed.
 */
#include "platform/FileSystem.h"

namespace platform {

FindHandle& FindHandle::operator=(FindHandle&& other) noexcept {
  if (this != &other) {
    if (Valid()) FindClose(*this);
    value_ = other.value_;
    // Emptying other means only this object closes the handle.
    other.value_ = -1;
  }
  return *this;
}

FindHandle::~FindHandle() {
  if (Valid()) FindClose(*this);
}

}  // namespace platform
