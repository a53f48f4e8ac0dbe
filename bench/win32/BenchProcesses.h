// What the start-up benchmarks share: starting a program from its own folder, finding its main
// window, closing it as a reader does, and the median of the rounds.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct WindowSearch {
  long minimumArea;
  HWND found;
};

inline BOOL CALLBACK FindLargeWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  if (!::IsWindowVisible(window)) return TRUE;
  RECT r{};
  ::GetWindowRect(window, &r);
  if (static_cast<long>(r.right - r.left) * (r.bottom - r.top) < search.minimumArea) return TRUE;
  search.found = window;
  return FALSE;
}

// The first visible window of the thread that covers at least half the work area: the book's
// window, not a splash or a message.
inline HWND LargeWindowOfThread(DWORD threadId) {
  RECT area{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  WindowSearch search{static_cast<long>(area.right - area.left) * (area.bottom - area.top) / 2, nullptr};
  ::EnumThreadWindows(threadId, FindLargeWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Starts the command line with the program's folder as the current one (books open from there).
inline bool StartFromItsFolder(const std::string& program, std::string commandLine, PROCESS_INFORMATION& process) {
  const std::string folder = program.substr(0, program.find_last_of("\\/:") + 1);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process))
    return true;
  std::fprintf(stderr, "cannot start %s (error %lu)\n", commandLine.c_str(), ::GetLastError());
  return false;
}

// Closes the program through its main window and waits for it; ends it when that fails. The
// process's handles are closed.
inline void CloseProgram(PROCESS_INFORMATION& process) {
  const HWND window = LargeWindowOfThread(process.dwThreadId);
  if (window) ::PostMessageA(window, WM_CLOSE, 0, 0);
  if (!window || ::WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
    std::fprintf(stderr, "no close: the program is ended\n");
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, 5000);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  process = {};
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
