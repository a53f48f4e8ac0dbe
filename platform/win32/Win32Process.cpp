/*
 * Wraps process creation, waiting and exit codes in KernelHandle values. Own wraps the raw handles
 * that the system returns and Raw reads them back without taking ownership; CloseHandle takes the
 * value out of the handle and closes it. A created process comes back with its process and thread
 * handles, which the caller must close.
 */
#include <windows.h>

#include <vector>

#include "platform/Process.h"

namespace platform {
namespace {
HANDLE Raw(const KernelHandle& handle) { return reinterpret_cast<HANDLE>(handle.Value()); }
KernelHandle Own(HANDLE handle) { return KernelHandle{reinterpret_cast<std::intptr_t>(handle)}; }
}  // namespace

bool CloseHandle(KernelHandle& handle) {
  // Release yields the value that is closed, whether or not the close succeeds.
  return ::CloseHandle(reinterpret_cast<HANDLE>(handle.Release())) != FALSE;
}

bool CreateProcessA(const std::string& commandLine, bool inheritHandles, DWORD creationFlags,
                    ProcessInformation& info) {
  // Passes an empty application name, so the system takes the program from the command line.
  return CreateProcessA(std::string(), commandLine, inheritHandles, creationFlags, info);
}

// An empty application name goes to the system as none.
bool CreateProcessA(const std::string& applicationName, const std::string& commandLine,
                    bool inheritHandles, DWORD creationFlags, ProcessInformation& info) {
  // The system may write into the command line, so it gets a copy of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  // The system needs a writable, NUL-terminated buffer, which the vector gives.
  line.push_back('\0');
  STARTUPINFOA startup;
  ::ZeroMemory(&startup, sizeof startup);
  PROCESS_INFORMATION created{};
  if (!::CreateProcessA(applicationName.empty() ? nullptr : applicationName.c_str(), line.data(), nullptr, nullptr, inheritHandles ? TRUE : FALSE,
                        creationFlags, nullptr, nullptr, &startup, &created))
    return false;
  // Both handles now belong to info; nothing here closes them.
  info.hProcess = Own(created.hProcess);
  info.hThread = Own(created.hThread);
  info.dwProcessId = created.dwProcessId;
  info.dwThreadId = created.dwThreadId;
  return true;
}

std::string GetSystemDirectoryA() {
  char buffer[MAX_PATH + 1] = {};
  const UINT length = ::GetSystemDirectoryA(buffer, MAX_PATH + 1);
  // A length above MAX_PATH is the size the path would need, so a buffer too small, like a
  // failure, gives an empty string.
  if (length == 0 || length > MAX_PATH) return std::string();
  return std::string(buffer, length);
}

DWORD WaitForSingleObject(const KernelHandle& handle, DWORD milliseconds) {
  return ::WaitForSingleObject(Raw(handle), milliseconds);
}

// exitCode is written only on success; a process still running reports STILL_ACTIVE.
bool GetExitCodeProcess(const KernelHandle& process, DWORD& exitCode) {
  ::DWORD code = 0;
  if (!::GetExitCodeProcess(Raw(process), &code)) return false;
  exitCode = code;
  return true;
}

bool TerminateProcess(const KernelHandle& process, UINT exitCode) {
  return ::TerminateProcess(Raw(process), exitCode) != FALSE;
}

}  // namespace platform
