// ShellExecuteA for real: the test program opened through the shell as a child that writes its
// arguments and folder to a file.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

// Writes the UTF-16 path it was started from to the file PWV_SHELL_REPORT names.
PWV_TEST_CHILD(shell_opened_wide) {
  wchar_t self[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  char report[MAX_PATH] = {};
  ::GetEnvironmentVariableA("PWV_SHELL_REPORT", report, MAX_PATH);
  std::ofstream out(report, std::ios::binary);
  out.write(reinterpret_cast<const char*>(self), static_cast<std::streamsize>(n * sizeof(wchar_t)));
  return 0;
}

namespace {

// ShellOpenW hands the shell the UTF-16 text as it is: a program whose name the ANSI code page
// can't hold is started under that very name.
TEST(Win32ShellExecute, OpenWKeepsTextOutsideTheCodePage) {
  const std::string folder = testsupport::ScratchFolder();
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring wideFolder(folder.begin(), folder.end());
  const std::wstring copy = wideFolder + L"\u9CE5-\u0436.exe";
  ASSERT_TRUE(::CopyFileW(self, copy.c_str(), FALSE));
  const std::string report = folder + "report";
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", "shell_opened_wide");
  ::SetEnvironmentVariableA("PWV_SHELL_REPORT", report.c_str());
  const bool opened = platform::ShellOpenW(0, std::u16string(copy.begin(), copy.end()), SW_SHOWNORMAL) > 32;
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  ::SetEnvironmentVariableA("PWV_SHELL_REPORT", nullptr);
  EXPECT_TRUE(opened);
  std::string seen;
  for (int i = 0; i < 200 && seen.empty(); ++i) {
    ::Sleep(50);
    std::ifstream in(report, std::ios::binary);
    seen.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::wstring started(reinterpret_cast<const wchar_t*>(seen.data()), seen.size() / sizeof(wchar_t));
  EXPECT_EQ(0, ::lstrcmpiW(copy.c_str(), started.c_str()));
  ::Sleep(200);
  testsupport::RemoveScratch(folder);
}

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
