// The Windows version and DPI operations of the engine's road, each in a child process of its own
// (both are settled when a process starts): Wine is told per program which Windows to be and how
// many dots per inch its screen has. (Wine 8 treats every process as per-monitor aware from the
// start and scales nothing, so here the awareness call can only be seen to keep that.)
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "VersionDlls.h"
#include "platform/WebView.h"
#include "support/ChildMode.h"
#include "support/ScopedEnvironment.h"
#include "support/TestFiles.h"

namespace {

// Exit code 10 on Windows 10 or later, 1 below.
PWV_TEST_CHILD(engine_windows_version) { return platform::IsWindows10OrLater() ? 10 : 1; }

// The thread's DPI awareness (0 unaware, 1 system, 2 per monitor); 9 where it can't be told.
int Awareness() {
  using ContextFn = HANDLE(WINAPI*)();
  using AwarenessFn = int(WINAPI*)(HANDLE);
  const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const auto context =
      reinterpret_cast<ContextFn>(reinterpret_cast<void*>(::GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto awareness = reinterpret_cast<AwarenessFn>(
      reinterpret_cast<void*>(::GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  return context && awareness ? awareness(context()) : 9;
}

// Exit code: 10 x the DPI of a new window + the awareness, after MakeProcessDpiAware.
PWV_TEST_CHILD(engine_window_dpi) {
  platform::MakeProcessDpiAware();
  const HWND window = ::CreateWindowExW(0, L"STATIC", L"dpi", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
  const int dpi = platform::WindowDpi(reinterpret_cast<platform::HWND>(window));
  ::DestroyWindow(window);
  return dpi * 10 + Awareness();
}

DWORD RunChild(const std::string& program, const char* child, const std::string& arguments = "") {
  testsupport::ScopedEnvironment mode("PWV_TEST_CHILD", child);
  std::string line = "\"" + program + "\" " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
    return 0xFFFFFFFF;
  ::WaitForSingleObject(info.hProcess, 60000);
  DWORD code = 0xFFFFFFFF;
  ::GetExitCodeProcess(info.hProcess, &code);
  ::CloseHandle(info.hThread);
  ::CloseHandle(info.hProcess);
  return code;
}

std::string ThisProgram() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// A string value under HKCU for the scope, then removed (the key with it when it made it).
class UserValue {
public:
  UserValue(const std::string& key, const char* name, const std::string& value) : key_(key), name_(name) {
    HKEY handle = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle,
                          &disposition) != ERROR_SUCCESS)
      return;
    made_ = disposition == REG_CREATED_NEW_KEY;
    ::RegSetValueExA(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
    ::RegCloseKey(handle);
  }
  ~UserValue() {
    if (made_) {
      ::RegDeleteKeyA(HKEY_CURRENT_USER, key_.c_str());
      return;
    }
    HKEY handle = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_SET_VALUE, &handle) == ERROR_SUCCESS) {
      ::RegDeleteValueA(handle, name_);
      ::RegCloseKey(handle);
    }
  }
  UserValue(const UserValue&) = delete;
  UserValue& operator=(const UserValue&) = delete;

private:
  std::string key_;
  const char* name_;
  bool made_ = false;
};

TEST(SystemVersion, Windows10OrLaterIsTheVersionThatRuns) {
  const struct {
    const char* wine;
    DWORD expected;
  } cases[] = {{"win10", 10}, {"win81", 1}, {"win7", 1}, {"winxp", 1}};
  const std::string folder = testsupport::ScratchFolder();
  for (const auto& c : cases) {
    // Wine takes the version per program name.
    const std::string name = std::string("pwv-") + c.wine + ".exe";
    ASSERT_TRUE(::CopyFileA(ThisProgram().c_str(), (folder + name).c_str(), FALSE));
    UserValue version("Software\\Wine\\AppDefaults\\" + name, "Version", c.wine);
    EXPECT_EQ(RunChild(folder + name, "engine_windows_version"), c.expected) << c.wine;
  }
}

TEST(SystemDpi, WindowDpiIsTheScreensForAnAwareProcess) {
  // A 144-DPI screen: the child reads it when it starts.
  HKEY desktop = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, KEY_ALL_ACCESS, &desktop), ERROR_SUCCESS);
  DWORD saved = 0;
  DWORD size = sizeof saved;
  const bool hadValue = ::RegQueryValueExA(desktop, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&saved),
                                           &size) == ERROR_SUCCESS;
  const DWORD dpi = 144;
  ::RegSetValueExA(desktop, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
  const DWORD aware = RunChild(ThisProgram(), "engine_window_dpi");
  if (hadValue)
    ::RegSetValueExA(desktop, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved), sizeof saved);
  else
    ::RegDeleteValueA(desktop, "LogPixels");
  ::RegCloseKey(desktop);
  EXPECT_EQ(aware / 10, 144u) << "an aware process sees the screen's DPI";
  EXPECT_EQ(aware % 10, 2u) << "per monitor";
}

}  // namespace
