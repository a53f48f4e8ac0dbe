// COM initialisation of the calling thread (the hosted browser and player controls need it).
#pragma once
#include "platform/Types.h"

namespace platform {

// CoInitialize(nullptr): S_OK, S_FALSE when the thread was initialised already, or an error.
HRESULT CoInitialize();
// Undoes one successful CoInitialize.
void CoUninitialize();

}  // namespace platform
