// Control of the simulated Windows used by host tests. Tests set the world up through these
// functions; sim::Reset() (run before every test) puts everything back to a fresh machine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

namespace sim {

// Resets every part of the simulated machine (each part registers its own reset).
void Reset();
// Registers a reset function of one part of the simulator; use as a static object.
struct ResetHook {
  explicit ResetHook(void (*reset)());
};

// --- Process -------------------------------------------------------------------------------
// The raw command line of the simulated process, program path first (split like Windows does).
void SetCommandLine(const std::string& commandLine);
// Default: C:\Book\pagewickvantro.exe
void SetModuleFileName(const std::string& path);
// Splits a command line by the Windows rules (CommandLineToArgv), program path included.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// --- Volume --------------------------------------------------------------------------------
// Paths are Windows paths ("\" or "/"), case-blind, absolute or relative to the current folder.
// A fresh volume has the drives C: and D:, both empty; the current folder is C:\.
constexpr platform::FILETIME64 kDefaultTime = 132000000000000000ULL;  // 2019-04-18 UTC

// Creates a folder with its missing parents.
void AddFolder(const std::string& path, platform::DWORD attributes = 0x10);
// Creates or replaces a file (missing parents are created).
void AddFile(const std::string& path, const std::string& content,
             platform::FILETIME64 lastWrite = kDefaultTime, platform::DWORD attributes = 0x20);
// Creates or replaces an entry with a link to a folder (a junction; attributes 0x410). Paths
// through it lead to the target, which need not exist; the link has no content of its own.
void AddLink(const std::string& path, const std::string& target);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
std::string FileContent(const std::string& path);  // empty when missing
platform::FILETIME64 LastWriteTime(const std::string& path);
platform::DWORD Attributes(const std::string& path);  // INVALID_FILE_ATTRIBUTES when missing
// Full paths below a folder, pre-order, folders and files, sorted like NTFS does; links are
// listed but not entered.
std::vector<std::string> ListTree(const std::string& folder);

// Every change at or below the folder fails with ERROR_WRITE_PROTECT (a read-only medium).
void SetReadOnlyMedium(const std::string& folder);
// The file is held open by another process without sharing: opening, overwriting,
// copying and deleting it fail with ERROR_SHARING_VIOLATION.
void SetLocked(const std::string& path, bool locked);

// The process is killed at a change to the volume: the changes (file writes, moves, copies,
// deletions, attribute changes, folders made or removed) are counted from 0 since this call, and
// the one numbered `change` throws ProcessKilled instead of returning, after doing what a killed
// process leaves behind: a file write leaves the first half of its bytes, any other change is not
// made. Negative: never. Changes() counts the changes since the reset or the last KillAtChange.
struct ProcessKilled {};
void KillAtChange(int change);
int Changes();

// What GetTempPathA returns (default C:\users\reader\Temp\, not created); empty: it fails.
void SetTempPath(const std::string& path);

// Clock for new files and folders; local time = UTC - bias (minutes, as Windows counts it).
void SetNow(platform::FILETIME64 now);
platform::FILETIME64 Now();
void SetTimeZoneBias(int minutes);
// Builds a FILETIME from a UTC calendar time.
platform::FILETIME64 MakeFileTime(int year, int month, int day, int hour = 0, int minute = 0,
                                  int second = 0);

// Directory entries handed out by FindFirstFileA / FindNextFileA since the last reset.
std::uint64_t DirectoryEntriesRead();

// Counts from now on the searches (FindFirstFileA) in the folder, existing or not, failed ones
// included.
void CountSearchesOf(const std::string& folder);
std::uint64_t SearchesCounted();

// Change notifications (FindFirstChangeNotificationA): a name added to or removed from a folder,
// by the program or through this control API, signals the handles on that folder and those
// watching a folder above it with its subtree. Handles still open:
int OpenChangeNotifications();
// While set, no change is signalled (a notification the system lost).
void LoseChangeNotifications(bool lose);

}  // namespace sim
