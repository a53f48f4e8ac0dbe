/*
 * Closes the held change-notification handle when a move replaces it or when it is destroyed.
 */
#include "platform/FolderChanges.h"

namespace platform {

ChangeNotification& ChangeNotification::operator=(ChangeNotification&& other) noexcept {
  if (this != &other) {
    if (Valid()) FindCloseChangeNotification(*this);
    value_ = other.value_;
    // Setting -1 leaves other empty, so its destructor closes nothing.
    other.value_ = -1;
  }
  return *this;
}

ChangeNotification::~ChangeNotification() {
  if (Valid()) FindCloseChangeNotification(*this);
}

}  // namespace platform
