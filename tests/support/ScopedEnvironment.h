// Windows tests: an environment variable of the test process (and so of the programs it starts)
// for the scope's time.
#pragma once
#include <windows.h>

#include <string>

namespace testsupport {

class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    ::SetEnvironmentVariableA(name, value.c_str());
  }
  ~ScopedEnvironment() { ::SetEnvironmentVariableA(name_, nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  const char* name_;
};

}  // namespace testsupport
