// Test programs start themselves as child processes. A child is chosen by the environment
// variable PWV_TEST_CHILD, which the parent test sets before it starts the child; the test
// program's main then runs the registered child function instead of the tests.
#pragma once

namespace testsupport {

using ChildMain = int (*)(int argc, char** argv);

struct ChildRegistration {
  ChildRegistration(const char* name, ChildMain main);
};

// Runs the child named by PWV_TEST_CHILD; false when none is asked for.
bool RunRequestedChild(int argc, char** argv, int& exitCode);

}  // namespace testsupport

#define PWV_TEST_CHILD(name)                                                      \
  static int name##_child(int argc, char** argv);                                 \
  static ::testsupport::ChildRegistration name##_registration(#name, &name##_child); \
  static int name##_child([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
