/*
 * Frees the held shell item-id list when a move replaces it or when it is destroyed; 0 means no
 * list.
 */
#include "platform/Shell.h"

namespace platform {

ItemIdList& ItemIdList::operator=(ItemIdList&& other) noexcept {
  if (this != &other) {
    if (Valid()) FreeItemIdList(*this);
    value_ = other.value_;
    other.value_ = 0;
  }
  return *this;
}

ItemIdList::~ItemIdList() {
  if (Valid()) FreeItemIdList(*this);
}

}  // namespace platform
