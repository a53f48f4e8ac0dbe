/*
 * Tests how switches are read from the simulated command line. Each test sets the whole command
 * line, program path included, and then checks what ReadSwitches or FindSwitchValue reports.
 * Prefixes match without regard to case, and a switch with an empty value counts as absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "platform/sim/Sim.h"

namespace {

const std::string kProgram = "\"C:\\Book\\pagewickvantro.exe\"";

struct SwitchCase {
  std::string arguments;  // after the program path, as typed
  bool internalUse;
  std::string pn;
};

TEST(CommandLineSwitches, LauncherSwitches) {
  // The first switch with a non-empty value decides. So "/pn=12 /pn=13" gives "12", and
  // "/InternalUse=0 /InternalUse=1" stays false because only the exact value "1" turns internal
  // use on.
  const SwitchCase cases[] = {
      {"", false, ""},
      {"/PN=12", false, "12"},
      {"/pn=Ab", false, "Ab"},
      {"/pn=12 /pn=13", false, "12"},
      {"/pn= /pn=7", false, "7"},
      {"\"/pn=\" /pn=7", false, "7"},
      {"/pnx=5", false, ""},
      {"x/pn=5", false, ""},
      {"pn=5", false, ""},
      {"\"/pn=a b\"", false, "a b"},
      {"/pn=\"a b\"", false, "a b"},
      {"/pn=caf\xC9", false, "caf\xC9"},
      {"/internaluse=1", true, ""},
      {"/INTERNALUSE=1", true, ""},
      {"/internalUse=1", true, ""},
      {"/InternalUse=true", false, ""},
      {"/InternalUse=", false, ""},
      {"/InternalUse=01", false, ""},
      {"\"/InternalUse=1 \"", false, ""},
      {"/InternalUse= /InternalUse=1", true, ""},
      {"/InternalUse=0 /InternalUse=1", false, ""},
      {"/internalUse=1 /pn=42", true, "42"},
      {"other /pn=3 ignored", false, "3"},
  };
  for (const auto& c : cases) {
    sim::SetCommandLine(kProgram + " " + c.arguments);
    // Both outputs start out differing from the expected result, so a read that never writes them
    // fails the check.
    bool internalUse = !c.internalUse;
    std::string pn = "stale";
    ReadSwitches(internalUse, pn);
    EXPECT_EQ(internalUse, c.internalUse) << c.arguments;
    EXPECT_EQ(pn, c.pn) << c.arguments;
  }
}

TEST(CommandLineSwitches, FindSwitchValueEmptiesValueWhenNothingMatches) {
  sim::SetCommandLine(kProgram + " /pn= /other=1");
  std::string value = "stale";
  // "/pn=" is present but empty, so it reports no match and still clears the stale value.
  EXPECT_FALSE(FindSwitchValue("/pn=", value));
  EXPECT_EQ(value, "");
  EXPECT_TRUE(FindSwitchValue("/OTHER=", value));
  EXPECT_EQ(value, "1");
}

TEST(CommandLineSwitches, ProgramPathIsNotAnArgument) {
  sim::SetCommandLine("/pn=1");
  std::string value;
  EXPECT_FALSE(FindSwitchValue("/pn=", value));
  // The quoted first token is the program path and is skipped, even though it contains "/pn=1".
  sim::SetCommandLine("\"C:\\x\\/pn=1\" /pn=2");
  EXPECT_TRUE(FindSwitchValue("/pn=", value));
  EXPECT_EQ(value, "2");
}

TEST(CommandLineSwitches, PrefixLettersFollowAnsiCase) {
  // E WITH ACUTE in code page 1252: 0xC9 capital, 0xE9 small.
  sim::SetCommandLine(kProgram + " /\xE9t\xE9=Value");
  std::string value;
  EXPECT_TRUE(FindSwitchValue("/\xC9T\xC9=", value));
  EXPECT_EQ(value, "Value");
}

}  // namespace
