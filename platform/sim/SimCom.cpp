/*
 * Simulates the thread's COM initialisation: it counts every CoInitialize and CoUninitialize call
 * and keeps a nesting count of successful initialisations for the sim accessors. The reset hook
 * zeroes all of it.
 */
#include "platform/Com.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimCom.h"

namespace {
platform::HRESULT failure = 0;
int initializations = 0;
int initializeCalls = 0;
int uninitializeCalls = 0;

void ResetCom() {
  failure = 0;
  initializations = 0;
  initializeCalls = 0;
  uninitializeCalls = 0;
}
sim::ResetHook hook(&ResetCom);
}  // namespace

namespace sim {
void FailComInitialize(platform::HRESULT result) { failure = result; }
int ComInitializations() { return initializations; }
int ComInitializeCalls() { return initializeCalls; }
int ComUninitializeCalls() { return uninitializeCalls; }
}  // namespace sim

namespace platform {

HRESULT CoInitialize() {
  ++initializeCalls;
  // Only a negative HRESULT fails the call; a positive value given to FailComInitialize is
  // ignored.
  if (failure < 0) return failure;
  return initializations++ == 0 ? 0 : 1;  // S_OK, then S_FALSE
}

void CoUninitialize() {
  ++uninitializeCalls;
  if (initializations > 0) --initializations;
}

}  // namespace platform
