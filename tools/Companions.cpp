/*
 * Starts, raises and closes helper programs, tracking each one through a ProcessInformation record
 * that the caller keeps between calls. A process counts as running while its exit code reads
 * STILL_ACTIVE. Its window is found by enumerating top-level windows for one owned by its process
 * id whose class name matches, compared without regard to case. OpenCompanion raises that window,
 * or ends a process that has no such window and starts the program again. CloseCompanion asks the
 * window to close or, when there is none, ends the process.
 */
#include "tools/Companions.h"

#include <array>

#include "tools/Foreground.h"
#include "config/Resources.h"
#include "platform/Shell.h"
#include "platform/Text.h"
#include "platform/Ui.h"

using namespace platform;

const TCompanion kNotepad{"notepad.exe", "notepad", IDS_NOTEPAD_CANNOT_LAUNCH};
const TCompanion kCalculator{"Calc.exe", "CalcFrame", IDS_CALCULATOR_CANNOT_LAUNCH};

bool IsProcessRunning(const KernelHandle& process) {
  // An empty record counts as not running.
  if (!process.Valid()) return false;
  DWORD exitCode = 0;
  return GetExitCodeProcess(process, exitCode) && exitCode == STILL_ACTIVE;
}

namespace {

struct WindowSearch {
  DWORD processId;
  const std::string* className;
  HWND found;
};

BOOL CheckWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<WindowSearch*>(lParam);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // Returning 1 lets EnumWindows go on to the next window; returning 0 stops it once a match is
  // stored.
  if (owner != search.processId) return 1;
  std::array<char, 2048> name{};
  // On failure length is 0 or less, and the name compared is then empty.
  const int length = GetClassNameA(window, name.data(), static_cast<int>(name.size()));
  if (CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                     std::string(name.data(), length > 0 ? static_cast<size_t>(length) : 0),
                     *search.className) == CSTR_EQUAL) {
    search.found = window;
    return 0;
  }
  return 1;
}

void Forget(KernelHandle& process) {
  if (process.Valid()) CloseHandle(process);
}

}  // namespace

HWND FindProcessWindow(DWORD processId, const std::string& className) {
  WindowSearch search{processId, &className, 0};
  EnumWindows(&CheckWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

void OpenCompanion(ProcessInformation& record, const TCompanion& companion) {
  if (IsProcessRunning(record.hProcess)) {
    if (const HWND window = FindProcessWindow(record.dwProcessId, companion.WindowClass)) {
      ForceForeground(window);
      return;
    }
    // Still starting, or showing some other window: start it afresh.
    TerminateProcess(record.hProcess, 0);
    Forget(record.hProcess);
  }
  // The program is named by its full path in the system folder, so that a file of the same name
  // in the book's folder or the current folder is never started in its place.
  const std::string systemFolder = GetSystemDirectoryA();
  ProcessInformation started;
  if (systemFolder.empty() ||
      !CreateProcessA(systemFolder + "\\" + companion.CommandLine, companion.CommandLine, true,
                      NORMAL_PRIORITY_CLASS, started)) {
    ShowInformation(LoadStringA(companion.FailureText));
    return;
  }
  // The record is replaced only after a successful start.
  record = std::move(started);
}

void CloseCompanion(ProcessInformation& record, const TCompanion& companion) {
  if (!IsProcessRunning(record.hProcess)) return;
  if (const HWND window = FindProcessWindow(record.dwProcessId, companion.WindowClass)) {
    // Posting WM_CLOSE returns at once without waiting, and the record keeps the process handle.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return;
  }
  TerminateProcess(record.hProcess, 0);
  Forget(record.hProcess);
}
