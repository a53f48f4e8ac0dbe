// Control of the simulated application object.
#pragma once
#include <functional>

namespace sim {
// Runs at each ProcessMessages call (a test's stand-in for the messages that would arrive).
void OnProcessMessages(std::function<void()> callback);
int ProcessMessagesCalls();
}  // namespace sim
