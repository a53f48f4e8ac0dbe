// The movie emulator shipped beside the program for the engine's road.
#pragma once
#include <string>

// True when the emulator's script lies in programFolder (ending in "\").
bool EmulatorPresent(const std::string& programFolder);
// The "version" of the emulator's package.json in programFolder; "????" when it can't be read.
std::string EmulatorVersion(const std::string& programFolder);
