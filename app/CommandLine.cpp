/*
 * Reads switches from the process's command line with letter case ignored. Value switches match by
 * prefix, and flags match by the whole argument.
 */
#include "app/CommandLine.h"

#include "platform/Text.h"

bool FindSwitchValue(const std::string& prefix, std::string& value) {
  value.clear();
  const std::string lowerPrefix = platform::AnsiLowerCase(prefix);
  for (const std::string& arg : platform::CommandLineArgs()) {
    // A bare prefix carries no value; a later argument may still supply one.
    if (arg.size() <= prefix.size()) continue;
    if (platform::AnsiLowerCase(arg).compare(0, lowerPrefix.size(), lowerPrefix) != 0) continue;
    // Only the comparison is lowered, so the value keeps its case: "/PN=Ab" with prefix "/pn="
    // gives "Ab".
    value = arg.substr(prefix.size());
    return true;
  }
  return false;
}

void ReadSwitches(bool& internalUse, std::string& pn) {
  std::string value;
  FindSwitchValue("/InternalUse=", value);
  // A missing switch leaves value cleared, so it reads as false, like any value other than "1".
  internalUse = value == "1";
  FindSwitchValue("/pn=", pn);
}

bool HasSwitch(const std::string& name) {
  const std::string lowerName = platform::AnsiLowerCase(name);
  for (const std::string& arg : platform::CommandLineArgs())
    if (platform::AnsiLowerCase(arg) == lowerName) return true;
  return false;
}
