#include <windows.h>

#include <vector>

#include "platform/Process.h"

namespace platform {
namespace {
HANDLE Raw(const KernelHandle& handle) { return reinterpret_cast<HANDLE>(handle.Value()); }
KernelHandle Own(HANDLE handle) { return KernelHandle{reinterpret_cast<std::intptr_t>(handle)}; }
}  // namespace

bool CloseHandle(KernelHandle& handle) {
  return ::CloseHandle(reinterpret_cast<HANDLE>(handle.Release())) != FALSE;
}

bool CreateProcessA(const std::string& commandLine, bool inheritHandles, DWORD creationFlags,
                    ProcessInformation& info) {
  // The system may write into the command line, so it gets a copy of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup;
  ::ZeroMemory(&startup, sizeof startup);
  PROCESS_INFORMATION created{};
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, inheritHandles ? TRUE : FALSE,
                        creationFlags, nullptr, nullptr, &startup, &created))
    return false;
  info.hProcess = Own(created.hProcess);
  info.hThread = Own(created.hThread);
  info.dwProcessId = created.dwProcessId;
  info.dwThreadId = created.dwThreadId;
  return true;
}

DWORD WaitForSingleObject(const KernelHandle& handle, DWORD milliseconds) {
  return ::WaitForSingleObject(Raw(handle), milliseconds);
}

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
