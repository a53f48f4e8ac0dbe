/*
 * Entry point of the test programs: when PWV_TEST_CHILD names a child, main runs that registered
 * child function and exits with its code; otherwise it runs the tests. Children are registered by
 * static objects before main runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "ChildMode.h"
#ifndef _WIN32
#include "platform/sim/Sim.h"
#endif

namespace testsupport {
namespace {
// A function-local static, so registrations made by static objects in other files find the map
// built whatever their initialisation order.
std::map<std::string, ChildMain>& Children() {
  static std::map<std::string, ChildMain> children;
  return children;
}
}  // namespace

ChildRegistration::ChildRegistration(const char* name, ChildMain main) { Children()[name] = main; }

bool RunRequestedChild(int argc, char** argv, int& exitCode) {
  const char* name = std::getenv("PWV_TEST_CHILD");
  if (!name || !*name) return false;
  auto it = Children().find(name);
  // An unknown name exits with 99 and runs no child and no tests.
  exitCode = it == Children().end() ? 99 : it->second(argc, argv);
  return true;
}
}  // namespace testsupport

#ifndef _WIN32
namespace {
// Every test starts on a fresh simulated machine.
class ResetSimulator : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { sim::Reset(); }
};
}  // namespace
#endif

int main(int argc, char** argv) {
  int exitCode = 0;
  if (testsupport::RunRequestedChild(argc, argv, exitCode)) return exitCode;
  testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
  // A reset before the run, then the listener resets again at the start of every test.
  sim::Reset();
  testing::UnitTest::GetInstance()->listeners().Append(new ResetSimulator);
#endif
  return RUN_ALL_TESTS();
}
