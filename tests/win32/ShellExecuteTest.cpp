// ShellExecuteA for real: the test program opened through the shell as a child that writes its
// arguments and folder to a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Shell.h"
#include "support/ChildMode.h"
#include "support/TestFiles.h"

PWV_TEST_CHILD(shell_opened) {
  char folder[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, folder);
  std::ofstream out(std::string(argc > 1 ? argv[argc - 1] : "") + ".seen", std::ios::binary);
  out << folder;
  return 0;
}

namespace {

TEST(Win32ShellExecute, OpensTheFileWithItsParametersAndFolder) {
  const std::string folder = testsupport::ScratchFolder();
  char self[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::string report = folder + "report";
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "shell_opened");
  const std::string parameters = "\"" + report + "\"";
  const bool opened =
      platform::ShellExecuteA(0, "open", self, parameters.c_str(), folder.c_str(), SW_SHOWNORMAL) > 32;
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  EXPECT_TRUE(opened);
  std::string seen;
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    ::Sleep(50);
    std::ifstream in(report + ".seen", std::ios::binary);
    std::getline(in, seen);
  }
  // The folder as the child sees it, without the trailing separator.
  EXPECT_EQ(folder.substr(0, folder.size() - 1), seen);
  testsupport::RemoveScratch(folder);
}

TEST(Win32ShellExecute, MissingFileFails) {
  const std::string folder = testsupport::ScratchFolder();
  EXPECT_GE(32, platform::ShellExecuteA(0, "open", folder + "no such file.pdf", nullptr, nullptr, SW_SHOWNORMAL));
  testsupport::RemoveScratch(folder);
}

}  // namespace
