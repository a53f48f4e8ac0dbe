// Control of the simulated COM initialisation of the user-interface thread.
#pragma once
#include "platform/Types.h"

namespace sim {

// CoInitialize gives this result (0: S_OK, or S_FALSE when already initialised).
void FailComInitialize(platform::HRESULT result);
// Successful CoInitialize calls not yet undone by CoUninitialize.
int ComInitializations();
// Every CoInitialize and CoUninitialize call since the reset.
int ComInitializeCalls();
int ComUninitializeCalls();

}  // namespace sim
