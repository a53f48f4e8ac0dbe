/*
 * Simulates starting processes, waiting on them, reading their exit codes and closing their
 * handles. Each CreateProcessA takes the oldest queued script and appends a record and that script
 * at the same index, failed starts included. A successful start also hands out a process handle
 * and a thread handle, both mapping back to that index. Waits run the script's actions and may end
 * the process, TerminateProcess ends it, and CloseHandle lowers the record's count of open
 * handles. All state sits in one Processes value that a reset replaces whole.
 */
#include <deque>
#include <map>

#include "platform/Process.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimProcess.h"

using namespace platform;

namespace {

// isProcess tells a process handle from a thread handle: GetExitCodeProcess and TerminateProcess
// reject thread handles, while WaitForSingleObject takes either.
struct HandleEntry {
  size_t process;  // index into records
  bool isProcess;
};

// records and scripts only grow until a reset, so the indices stored in handles stay valid; handle
// values start at 0x100 and step by 4, and ids start at 1000.
struct Processes {
  std::deque<sim::ProcessScript> queued;
  std::vector<sim::ProcessRecord> records;
  std::vector<sim::ProcessScript> scripts;  // parallel to records
  std::map<std::intptr_t, HandleEntry> handles;
  std::intptr_t nextHandle = 0x100;
  DWORD nextId = 1000;
};
Processes procs;

void ResetProcesses() { procs = Processes{}; }
sim::ResetHook hook(&ResetProcesses);

HandleEntry* Find(const KernelHandle& handle) {
  const auto it = procs.handles.find(handle.Value());
  return it == procs.handles.end() ? nullptr : &it->second;
}

// Also counts the handle against its record, so the first start gets process handle 0x100 and
// thread handle 0x104, and its record shows two open handles.
KernelHandle NewHandle(size_t process, bool isProcess) {
  const auto value = procs.nextHandle;
  procs.nextHandle += 4;
  procs.handles[value] = {process, isProcess};
  ++procs.records[process].openHandles;
  return KernelHandle{value};
}

bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

void End(sim::ProcessRecord& record, DWORD exitCode, bool terminated) {
  record.running = false;
  record.exitCode = exitCode;
  record.terminated = terminated;
}

}  // namespace

namespace sim {
void ScriptProcess(ProcessScript script) { procs.queued.push_back(std::move(script)); }
const std::vector<ProcessRecord>& Processes() { return procs.records; }
}  // namespace sim

namespace platform {

// The entry is erased, so closing the same value a second time fails with ERROR_INVALID_HANDLE.
bool CloseHandle(KernelHandle& handle) {
  const auto it = procs.handles.find(handle.Release());
  if (it == procs.handles.end()) return Fail(ERROR_INVALID_HANDLE);
  --procs.records[it->second.process].openHandles;
  procs.handles.erase(it);
  return true;
}

bool CreateProcessA(const std::string& commandLine, bool inheritHandles, DWORD creationFlags,
                    ProcessInformation& info) {
  return CreateProcessA(std::string(), commandLine, inheritHandles, creationFlags, info);
}

// With nothing queued the default script applies: startError 0 and exitAtWait -1, so the process
// starts and runs until it is terminated.
bool CreateProcessA(const std::string& applicationName, const std::string& commandLine,
                    bool inheritHandles, DWORD creationFlags, ProcessInformation& info) {
  sim::ProcessScript script;
  if (!procs.queued.empty()) {
    script = std::move(procs.queued.front());
    procs.queued.pop_front();
  }
  sim::ProcessRecord record;
  record.applicationName = applicationName;
  record.commandLine = commandLine;
  record.inheritHandles = inheritHandles;
  record.creationFlags = creationFlags;
  // Read before the script is moved into scripts, since the moved-from object is not read
  // afterwards.
  const DWORD startError = script.startError;
  procs.records.push_back(record);
  procs.scripts.push_back(std::move(script));
  // A failed start keeps its record, with started and running false and no handles, and still uses
  // up its queued script.
  if (startError != 0) return Fail(startError);
  const size_t index = procs.records.size() - 1;
  procs.records[index].started = true;
  procs.records[index].running = true;
  info.hProcess = NewHandle(index, true);
  info.hThread = NewHandle(index, false);
  // Each start takes two consecutive ids, process then thread, e.g. 1000 and 1001 for the first
  // start.
  info.dwProcessId = procs.nextId++;
  info.dwThreadId = procs.nextId++;
  SetLastError(ERROR_SUCCESS);
  return true;
}

std::string GetSystemDirectoryA() { return "C:\\Windows\\system32"; }

DWORD WaitForSingleObject(const KernelHandle& handle, DWORD milliseconds) {
  const HandleEntry* entry = Find(handle);
  if (!entry) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  const size_t index = entry->process;
  // A wait on a process that has ended returns at once, without counting a wait or running any
  // script action.
  if (!procs.records[index].running) return WAIT_OBJECT_0;
  // Copies: the callback may start processes and so move the records.
  const int wait = ++procs.records[index].waits;
  auto onWait = procs.scripts[index].onWait;
  if (onWait) onWait(wait);
  // Example: with exitAtWait 2, the first wait returns WAIT_TIMEOUT and the second ends the
  // process with exitCode and returns WAIT_OBJECT_0.
  auto& script = procs.scripts[index];
  auto& record = procs.records[index];
  // The folder is created at its wait number even if the callback has just ended the process.
  if (script.createFolderAtWait == wait) sim::AddFolder(script.folderToCreate);
  if (record.running && script.exitAtWait == wait) {
    End(record, script.exitCode, false);
    return WAIT_OBJECT_0;
  }
  // The callback may itself have ended the process, e.g. through TerminateProcess, so the wait is
  // then signalled.
  if (!record.running) return WAIT_OBJECT_0;
  // Only timed-out waits add their timeout; an INFINITE wait adds the full DWORD value to this
  // 64-bit total.
  record.waitedMilliseconds += milliseconds;
  return WAIT_TIMEOUT;
}

bool GetExitCodeProcess(const KernelHandle& process, DWORD& exitCode) {
  const HandleEntry* entry = Find(process);
  if (!entry || !entry->isProcess) return Fail(ERROR_INVALID_HANDLE);
  const auto& record = procs.records[entry->process];
  // STILL_ACTIVE is reported while the process runs, whatever exit code the script holds.
  exitCode = record.running ? STILL_ACTIVE : record.exitCode;
  return true;
}

bool TerminateProcess(const KernelHandle& process, UINT exitCode) {
  const HandleEntry* entry = Find(process);
  if (!entry || !entry->isProcess) return Fail(ERROR_INVALID_HANDLE);
  auto& record = procs.records[entry->process];
  // Ending a process that has already ended fails, as it does on Windows.
  if (!record.running) return Fail(ERROR_ACCESS_DENIED);
  End(record, exitCode, true);
  return true;
}

}  // namespace platform
