// Control of the simulated processes. A test scripts what each started process does; the
// script runs inside the parent's waits on the process, so no real time passes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace sim {

struct ProcessScript {
  // CreateProcessA fails with this error (0: the start succeeds).
  platform::DWORD startError = 0;
  // Runs at every wait on the process's handle while it runs; gets the number of that wait (1 = first).
  std::function<void(int wait)> onWait;
  // Creates this folder (with missing parents) during that wait; -1: never.
  int createFolderAtWait = -1;
  std::string folderToCreate;
  // Ends by itself during that wait, with exitCode; -1: runs until it is terminated.
  int exitAtWait = -1;
  platform::DWORD exitCode = 0;
};

// Queues the script of a coming start; each CreateProcessA takes the oldest queued script.
// A start with no script queued succeeds and runs until it is terminated, doing nothing.
// No wait blocks: a wait on a process that keeps running returns WAIT_TIMEOUT at once, even
// an INFINITE one.
void ScriptProcess(ProcessScript script);

struct ProcessRecord {
  std::string applicationName;  // empty when the command line names the program
  std::string commandLine;
  bool inheritHandles = false;
  platform::DWORD creationFlags = 0;
  bool started = false;
  bool running = false;
  platform::DWORD exitCode = 0;       // valid once it no longer runs
  bool terminated = false;            // ended by TerminateProcess
  int waits = 0;                      // waits on its handle (each one a wait of at most its timeout)
  std::uint64_t waitedMilliseconds = 0;  // simulated time the waits stood for
  int openHandles = 0;                // its process and thread handles not yet closed
};

// GetSystemDirectoryA gives C:\Windows\system32.
// Every CreateProcessA call since the last reset, failed ones included, in order.
const std::vector<ProcessRecord>& Processes();

}  // namespace sim
