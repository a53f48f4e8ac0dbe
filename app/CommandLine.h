// Command-line switches.
#pragma once
#include <string>

// True when an argument starts with prefix (letter case ignored) and has more after it.
bool FindSwitchValue(const std::string& prefix, std::string& value);
// The launcher's switch handling: "/InternalUse=" is "1" exactly, and the "/pn=" value.
void ReadSwitches(bool& internalUse, std::string& pn);
// True when an argument equals the switch (letter case ignored), e.g. "/player".
bool HasSwitch(const std::string& name);
