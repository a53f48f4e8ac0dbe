/*
 * Closes the held kernel handle when a move replaces it or when it is destroyed; 0 means none.
 */
#include "platform/Process.h"

namespace platform {

KernelHandle& KernelHandle::operator=(KernelHandle&& other) noexcept {
  if (this != &other) {
    if (Valid()) CloseHandle(*this);
    value_ = other.value_;
    // Zeroing other means the handle is closed once, not twice.
    other.value_ = 0;
  }
  return *this;
}

KernelHandle::~KernelHandle() {
  if (Valid()) CloseHandle(*this);
}

}  // namespace platform
