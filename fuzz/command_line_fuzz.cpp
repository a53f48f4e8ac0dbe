// The command-line switches against a literal reading of the rule: the first argument that starts
// with the prefix (letter case ignored, ANSI rules) and has more after it gives its value.
//
// Input: a prefix up to the first line feed, then the process's raw command line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Text.h"

namespace {

bool ReferenceSwitch(const std::vector<std::string>& args, const std::string& prefix, std::string& value) {
  const std::string lowerPrefix = platform::AnsiLowerCase(prefix);
  for (const std::string& arg : args) {
    if (arg.size() > prefix.size() && platform::AnsiLowerCase(arg).substr(0, lowerPrefix.size()) == lowerPrefix) {
      value = arg.substr(prefix.size());
      return true;
    }
  }
  value.clear();
  return false;
}

void CheckSwitch(const std::vector<std::string>& args, const std::string& prefix) {
  std::string expected;
  const bool expectedFound = ReferenceSwitch(args, prefix, expected);
  std::string value = "stale";
  const bool found = FindSwitchValue(prefix, value);
  fuzz::Require(found == expectedFound, "found or not, prefix \"" + fuzz::Escaped(prefix) + "\"");
  fuzz::RequireEqual(value, expected, "switch value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t newline = input.find('\n');
  const std::string prefix = newline == std::string::npos ? std::string() : input.substr(0, newline);
  const std::string commandLine = newline == std::string::npos ? input : input.substr(newline + 1);

  sim::SetCommandLine(commandLine);
  const std::vector<std::string> args = platform::CommandLineArgs();

  CheckSwitch(args, prefix);
  CheckSwitch(args, "/pn=");
  CheckSwitch(args, "/InternalUse=");

  bool internalUse = true;
  std::string pn = "stale";
  ReadSwitches(internalUse, pn);
  std::string internalValue;
  ReferenceSwitch(args, "/InternalUse=", internalValue);
  std::string expectedPn;
  ReferenceSwitch(args, "/pn=", expectedPn);
  fuzz::Require(internalUse == (internalValue == "1"), "internal use is the value 1 exactly");
  fuzz::RequireEqual(pn, expectedPn, "pn");
  return 0;
}
