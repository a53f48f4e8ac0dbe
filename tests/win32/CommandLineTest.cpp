// The switches as a real process sees them: the test program starts itself with a real command
// line, and the child reports what it read.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/ChildMode.h"
#include "support/TestFiles.h"
#include "app/CommandLine.h"

namespace {

// Tell the child where to write its report and which extra switch prefix to look up.
constexpr char kReportVariable[] = "PWV_SWITCH_REPORT";
constexpr char kPrefixVariable[] = "PWV_SWITCH_PREFIX";

// Owns a Win32 handle and closes it on destruction; copying is deleted so each handle is closed
// once.
class Handle {
public:
  explicit Handle(HANDLE h = nullptr) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (h_) ::CloseHandle(h_);
  }
  HANDLE get() const { return h_; }

private:
  HANDLE h_;
};

// Sets an environment variable for the children started while it lives.
class ScopedEnvironment {
public:
  // The variable is set in this process, and CreateProcessA passes that environment on since no
  // block is given; the destructor removes it by setting null.
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    ::SetEnvironmentVariableA(name, value.c_str());
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
  ~ScopedEnvironment() { ::SetEnvironmentVariableA(name_, nullptr); }

private:
  // Holds the pointer, not a copy, so the name must outlive the object; all callers pass literals
  // or constants.
  const char* name_;
};

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing report gives an empty string, which then fails the comparison.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ProgramPath() {
  char buffer[MAX_PATH + 1] = {};
  const ::DWORD n = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  // GetModuleFileNameA returns the count of characters written, so the string is cut there.
  return std::string(buffer, n);
}

struct ChildReport {
  // True only when the child exited with 0.
  bool ran = false;
  std::string text;  // "<internalUse>\n<pn>\n<found><value of the extra prefix>"
};

// Starts this program with the given arguments and returns what the child wrote.
ChildReport RunSwitchChild(const std::string& arguments, const std::string& extraPrefix = "") {
  ChildReport result;
  const std::string folder = testsupport::ScratchFolder();
  const std::string reportPath = folder + "switches.txt";
  // Names the child entry below that the started copy runs.
  ScopedEnvironment child("PWV_TEST_CHILD", "SwitchReporter");
  ScopedEnvironment report(kReportVariable, reportPath);
  // Without an extra prefix "/none=" is passed so the variable is still set; the child returns 2
  // if either variable is missing.
  ScopedEnvironment prefix(kPrefixVariable, extraPrefix.empty() ? "/none=" : extraPrefix);

  const std::string program = ProgramPath();
  // The program path is quoted so spaces in it cannot split the first argument; the arguments
  // follow as given.
  std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // commandLine.data() gives the writable buffer CreateProcessA requires.
  const BOOL started = ::CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &si, &pi);
  EXPECT_TRUE(started) << "CreateProcessA failed with " << ::GetLastError();
  if (!started) return result;
  const Handle process(pi.hProcess);
  const Handle thread(pi.hThread);
  // The child gets 30 s; on timeout it is killed and briefly waited for before its handles close.
  if (::WaitForSingleObject(process.get(), 30000) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 1);
    ::WaitForSingleObject(process.get(), 5000);
    ADD_FAILURE() << "child did not finish: " << arguments;
    return result;
  }
  ::DWORD exitCode = 1;
  ::GetExitCodeProcess(process.get(), &exitCode);
  // A nonzero code is 2 for a missing variable or 3 for an unwritten report.
  EXPECT_EQ(exitCode, 0u) << arguments;
  result.ran = exitCode == 0;
  result.text = ReadFileBytes(reportPath);
  testsupport::RemoveScratch(folder);
  return result;
}

PWV_TEST_CHILD(SwitchReporter) {
  const char* reportPath = std::getenv(kReportVariable);
  const char* extraPrefix = std::getenv(kPrefixVariable);
  // Both variables come from RunSwitchChild; without them there is nowhere to report.
  if (!reportPath || !extraPrefix) return 2;
  bool internalUse = false;
  std::string pn;
  ReadSwitches(internalUse, pn);
  // Starting from "stale" shows whether FindSwitchValue overwrites the value when nothing is
  // found.
  std::string value = "stale";
  const bool found = FindSwitchValue(extraPrefix, value);
  // Binary mode keeps the "\n" separators as single bytes for the exact comparison.
  std::ofstream out(reportPath, std::ios::binary);
  out << (internalUse ? '1' : '0') << '\n' << pn << '\n' << (found ? '1' : '0') << value;
  return out ? 0 : 3;
}

std::string Report(bool internalUse, const std::string& pn) {
  // The trailing 0 is the found flag for the prefix "/none=", which no row passes, with an empty
  // value after it.
  return std::string(internalUse ? "1" : "0") + "\n" + pn + "\n0";
}

TEST(CommandLineProcess, SwitchesOfARealCommandLine) {
  struct Case {
    std::string arguments;
    bool internalUse;
    std::string pn;
  };
  // Names match without case, the first non-empty /pn= wins ("/pn= /pn=7" gives 7), a switch must
  // start its own argument ("x/pn=5" misses), quotes are removed by argument splitting, and
  // InternalUse is set only when its first non-empty value is exactly "1".
  const Case cases[] = {
      {"", false, ""},
      {"/PN=12", false, "12"},
      {"/pn=Ab", false, "Ab"},
      {"/pn=12 /pn=13", false, "12"},
      {"/pn= /pn=7", false, "7"},
      {"\"/pn=\" /pn=7", false, "7"},
      {"/pnx=5", false, ""},
      {"x/pn=5", false, ""},
      {"\"/pn=a b\"", false, "a b"},
      {"/pn=\"a b\"", false, "a b"},
      {"/pn=a\\\"b", false, "a\"b"},
      {"/pn=caf\xC9", false, "caf\xC9"},
      {"/internaluse=1", true, ""},
      {"/INTERNALUSE=1", true, ""},
      {"/internalUse=1 /pn=42", true, "42"},
      {"/InternalUse=true", false, ""},
      {"/InternalUse=", false, ""},
      {"/InternalUse=01", false, ""},
      {"\"/InternalUse=1 \"", false, ""},
      {"/InternalUse= /InternalUse=1", true, ""},
      {"/InternalUse=0 /InternalUse=1", false, ""},
  };
  for (const auto& c : cases) {
    const ChildReport report = RunSwitchChild(c.arguments);
    // A failed child has already reported its failure inside RunSwitchChild, so its row is not
    // compared.
    if (!report.ran) continue;
    EXPECT_EQ(report.text, Report(c.internalUse, c.pn)) << c.arguments;
  }
}

TEST(CommandLineProcess, FindSwitchValueFollowsAnsiCase) {
  // E WITH ACUTE in code page 1252: 0xC9 capital, 0xE9 small; the value keeps its case.
  const ChildReport report = RunSwitchChild("/\xE9t\xE9=Value /x=", "/\xC9T\xC9=");
  ASSERT_TRUE(report.ran);
  EXPECT_EQ(report.text, "0\n\n1Value");
  // "/x=" has an empty value, which counts as not found.
  const ChildReport none = RunSwitchChild("/x= /y=1", "/x=");
  ASSERT_TRUE(none.ran);
  EXPECT_EQ(none.text, "0\n\n0");  // nothing found: the value is emptied
}

}  // namespace
