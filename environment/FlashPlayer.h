// Player detection and file version texts.
#pragma once
#include <string>

// Pointer to the value's data inside a loaded version resource, or nullptr when absent.
const void* QueryVersionValue(const void* resource, const std::string& path, const std::string& name);
// The file's FileVersion with "," turned into "."; "????" without a version resource.
std::string GetFileVersionString(const std::string& fileName);
// The first two components of GetFileVersionString.
std::string GetShortVersionString(const std::string& fileName);
// The player control is registered, its file exists and its major version is at least minMajor.
bool IsFlashPlayerInstalled(const std::string& minMajor);
// The registered player control's file when it exists; empty otherwise.
std::string RegisteredPlayerFile();
// GetFileVersionString of the registered player's file; "????" without one.
std::string FlashPlayerVersion();
