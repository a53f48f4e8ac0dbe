// The process operations for real: starting, waiting, exit codes, ending; return values and
// last errors together.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Process.h"
#include "platform/Text.h"

namespace {

// Starts this test program as the named child; the environment variable is set only meanwhile.
bool StartChild(const char* child, platform::ProcessInformation& info, ::DWORD flags = CREATE_NO_WINDOW) {
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", child);
  // The module path is quoted so that a space in it cannot split the command line.
  const bool ok = platform::CreateProcessA("\"" + platform::GetModuleFileNameA() + "\" child", true, flags, info);
  ::SetEnvironmentVariableA("PWV_TEST_CHILD", nullptr);
  return ok;
}

TEST(Win32Process, MissingProgramFailsWithFileNotFound) {
  platform::ProcessInformation info;
  ::SetLastError(0);
  EXPECT_FALSE(platform::CreateProcessA("C:\\no\\such\\program.exe /internalUse=1", true, CREATE_NO_WINDOW, info));
  const ::DWORD missingFolder = ::GetLastError();  // Wine: file not found; Windows: path not found
  EXPECT_TRUE(missingFolder == ERROR_FILE_NOT_FOUND || missingFolder == ERROR_PATH_NOT_FOUND) << missingFolder;
  // A missing file inside an existing folder gives ERROR_FILE_NOT_FOUND on both systems.
  EXPECT_FALSE(platform::CreateProcessA("C:\\windows\\no-such-program.exe", false, NORMAL_PRIORITY_CLASS, info));
  EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_FILE_NOT_FOUND));
  // A failed start leaves both handles of the record invalid.
  EXPECT_FALSE(info.hProcess.Valid());
  EXPECT_FALSE(info.hThread.Valid());
}

TEST(Win32Process, ChildThatEndsByItself) {
  platform::ProcessInformation info;
  ASSERT_TRUE(StartChild("rd_exit7", info));
  EXPECT_TRUE(info.hProcess.Valid());
  EXPECT_TRUE(info.hThread.Valid());
  EXPECT_NE(info.dwProcessId, 0u);
  // The 30-second bound turns a hung child into a test failure instead of a stuck run.
  EXPECT_EQ(platform::WaitForSingleObject(info.hProcess, 30000), static_cast<::DWORD>(WAIT_OBJECT_0));
  platform::DWORD code = 0;
  EXPECT_TRUE(platform::GetExitCodeProcess(info.hProcess, code));
  EXPECT_EQ(code, 7u);
}

TEST(Win32Process, RunningChildIsEndedWithTheGivenCode) {
  platform::ProcessInformation info;
  ASSERT_TRUE(StartChild("rd_sleep", info, NORMAL_PRIORITY_CLASS));
  // The 100 ms wait timing out shows that the child is still running, so its exit code reads
  // STILL_ACTIVE.
  EXPECT_EQ(platform::WaitForSingleObject(info.hProcess, 100), static_cast<::DWORD>(WAIT_TIMEOUT));
  platform::DWORD code = 0;
  EXPECT_TRUE(platform::GetExitCodeProcess(info.hProcess, code));
  EXPECT_EQ(code, static_cast<::DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(platform::TerminateProcess(info.hProcess, 0));
  // The test waits before reading the code, because the process has not finished ending when
  // TerminateProcess returns.
  EXPECT_EQ(platform::WaitForSingleObject(info.hProcess, 30000), static_cast<::DWORD>(WAIT_OBJECT_0));
  EXPECT_TRUE(platform::GetExitCodeProcess(info.hProcess, code));
  EXPECT_EQ(code, 0u);
}

// A default KernelHandle is invalid; the last error is zeroed before each call so that every check
// sees that call's own code.
TEST(Win32Process, NoHandleFailsWithInvalidHandle) {
  const platform::KernelHandle none;
  platform::DWORD code = 12345;
  ::SetLastError(0);
  EXPECT_EQ(platform::WaitForSingleObject(none, 100), static_cast<::DWORD>(WAIT_FAILED));
  EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_INVALID_HANDLE));
  ::SetLastError(0);
  EXPECT_FALSE(platform::GetExitCodeProcess(none, code));
  EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_INVALID_HANDLE));
  // A failed query leaves the output untouched.
  EXPECT_EQ(code, 12345u);
  ::SetLastError(0);
  EXPECT_FALSE(platform::TerminateProcess(none, 0));
  EXPECT_EQ(::GetLastError(), static_cast<::DWORD>(ERROR_INVALID_HANDLE));
}

// Raw handle values are copied out of the record, which is destroyed at the end of the scope;
// afterwards GetHandleInformation fails on both, which shows the record closed them.
TEST(Win32Process, HandlesAreClosedWhenTheRecordGoesAway) {
  HANDLE process = nullptr;
  HANDLE thread = nullptr;
  {
    platform::ProcessInformation info;
    ASSERT_TRUE(StartChild("rd_exit7", info));
    process = reinterpret_cast<HANDLE>(info.hProcess.Value());
    thread = reinterpret_cast<HANDLE>(info.hThread.Value());
    ::DWORD flags = 0;
    EXPECT_TRUE(::GetHandleInformation(process, &flags));
    platform::WaitForSingleObject(info.hProcess, 30000);
  }
  ::DWORD flags = 0;
  EXPECT_FALSE(::GetHandleInformation(process, &flags));
  EXPECT_FALSE(::GetHandleInformation(thread, &flags));
}

}  // namespace
