/*
 * Counts calls of ProcessMessages and runs the test's callback at each one; the sim reset clears
 * both.
 */
#include "platform/Application.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimApplication.h"

namespace {
std::function<void()> onProcessMessages;
int processMessagesCalls = 0;
void ResetApplication() {
  onProcessMessages = nullptr;
  processMessagesCalls = 0;
}
sim::ResetHook hook(&ResetApplication);
}  // namespace

namespace sim {
void OnProcessMessages(std::function<void()> callback) { onProcessMessages = std::move(callback); }
int ProcessMessagesCalls() { return processMessagesCalls; }
}  // namespace sim

namespace platform {
void ProcessMessages() {
  ++processMessagesCalls;
  // The count rises before the callback runs, so a callback reading ProcessMessagesCalls sees its
  // own call included.
  if (onProcessMessages) onProcessMessages();
}
}  // namespace platform
