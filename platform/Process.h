// Processes: starting a program, waiting for it, its exit code, ending it.
// Every operation sets the last error (GetLastError) as its Win32 counterpart does.
#pragma once
#include <cstdint>
#include <string>

#include "platform/Types.h"

namespace platform {

#ifndef STILL_ACTIVE
constexpr DWORD STILL_ACTIVE = 259;
#endif
#ifndef NORMAL_PRIORITY_CLASS
constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
#endif
#ifndef CREATE_NO_WINDOW
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
#endif
#ifndef WAIT_OBJECT_0
constexpr DWORD WAIT_OBJECT_0 = 0;
#endif
#ifndef WAIT_TIMEOUT
constexpr DWORD WAIT_TIMEOUT = 258;
#endif
#ifndef WAIT_FAILED
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
#endif
#ifndef INFINITE
constexpr DWORD INFINITE = 0xFFFFFFFF;
#endif

// A kernel object handle (a process or a thread); closed with CloseHandle, or when it goes
// out of scope. The value 0 means no handle.
class KernelHandle {
public:
  KernelHandle() = default;
  explicit KernelHandle(std::intptr_t value) : value_(value) {}
  KernelHandle(KernelHandle&& other) noexcept : value_(other.value_) { other.value_ = 0; }
  KernelHandle& operator=(KernelHandle&& other) noexcept;
  KernelHandle(const KernelHandle&) = delete;
  KernelHandle& operator=(const KernelHandle&) = delete;
  ~KernelHandle();
  bool Valid() const { return value_ != 0; }
  std::intptr_t Value() const { return value_; }
  std::intptr_t Release() { auto v = value_; value_ = 0; return v; }

private:
  std::intptr_t value_ = 0;
};

bool CloseHandle(KernelHandle& handle);

// What CreateProcessA writes into its PROCESS_INFORMATION record.
struct ProcessInformation {
  KernelHandle hProcess;
  KernelHandle hThread;
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};

// CreateProcessA with no application name (the command line names the program), no process or
// thread security attributes, no environment block and no current folder (both the caller's),
// and a STARTUPINFO record that is all zero, its size field included. On success the new
// process's handles and ids are written into info; on failure info is left unchanged.
bool CreateProcessA(const std::string& commandLine, bool inheritHandles, DWORD creationFlags,
                    ProcessInformation& info);
// The same with the program given as applicationName (a full path): the system starts that file
// and no other, and the command line is only what the program sees as its own.
bool CreateProcessA(const std::string& applicationName, const std::string& commandLine,
                    bool inheritHandles, DWORD creationFlags, ProcessInformation& info);

// The system folder (GetSystemDirectoryA), without a trailing "\"; empty when it can't be read.
std::string GetSystemDirectoryA();

// WAIT_OBJECT_0 when the object is signalled (a process has ended), WAIT_TIMEOUT, or WAIT_FAILED.
DWORD WaitForSingleObject(const KernelHandle& handle, DWORD milliseconds);
// STILL_ACTIVE while the process runs, else its exit code.
bool GetExitCodeProcess(const KernelHandle& process, DWORD& exitCode);
bool TerminateProcess(const KernelHandle& process, UINT exitCode);

}  // namespace platform
