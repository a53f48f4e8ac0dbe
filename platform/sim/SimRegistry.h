// Control of the simulated registry. Keys and value names are case-blind. The program may only
// read it: opening a key with any right beyond reading fails with ERROR_ACCESS_DENIED, as it does
// for a standard user below HKEY_CLASSES_ROOT\CLSID.
#pragma once
#include <cstddef>
#include <string>

#include "platform/Registry.h"

namespace sim {

// Creates a key with its missing parents (keyPath is relative to the root, "\" separated).
void AddRegistryKey(platform::HKEY root, const std::string& keyPath);
// Creates or replaces a value with exactly these data bytes; the key is created when missing.
// valueName "" is the key's unnamed value.
void SetRegistryValue(platform::HKEY root, const std::string& keyPath, const std::string& valueName,
                      platform::DWORD type, const std::string& data);
// A REG_SZ value holding text and its terminating null.
void SetRegistryString(platform::HKEY root, const std::string& keyPath, const std::string& valueName,
                       const std::string& text);
// Keys opened with RegOpenKeyExA and not yet closed.
std::size_t OpenRegistryKeyCount();

}  // namespace sim
