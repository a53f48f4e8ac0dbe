/*
 * Finds the emulator's script and reads its package version by joining programFolder directly to
 * fixed file names, so the folder must already end in a separator.
 */
#include "environment/Emulator.h"

#include <nlohmann/json.hpp>

#include "config/BookHost.h"
#include "platform/FileSystem.h"

bool EmulatorPresent(const std::string& programFolder) {
  return platform::FileExists(programFolder + kEmulatorScriptFile);
}

std::string EmulatorVersion(const std::string& programFolder) {
  const std::string path = programFolder + kEmulatorPackageFile;
  try {
    if (!platform::FileExists(path)) return "????";
    const auto package = nlohmann::json::parse(platform::LoadFileToMemory(path), nullptr, false);
    if (package.is_object() && package.contains("version") && package["version"].is_string()) {
      const std::string version = package["version"].get<std::string>();
      if (!version.empty()) return version;
    }
  } catch (const std::exception&) {
  }
  return "????";
}
