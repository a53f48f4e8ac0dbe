// Reset hooks and the last error of the simulated machine.
#include <vector>

#include "platform/Types.h"
#include "platform/sim/Sim.h"

namespace {
std::vector<void (*)()>& Hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
platform::DWORD lastError = 0;
}  // namespace

namespace sim {
ResetHook::ResetHook(void (*reset)()) { Hooks().push_back(reset); }

void Reset() {
  lastError = 0;
  for (auto* hook : Hooks()) hook();
}
}  // namespace sim

namespace platform {
DWORD GetLastError() { return lastError; }
void SetLastError(DWORD code) { lastError = code; }
}  // namespace platform
