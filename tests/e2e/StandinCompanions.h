// The stand-in calculator placed in the test prefix's system folder, and the log its stand-ins
// write, for the tests of the companion programs.
#pragma once
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "E2eSupport.h"
#include "support/TestFiles.h"

namespace e2e {

inline std::string SystemFolder() {
  char folder[MAX_PATH + 1] = {};
  ::GetSystemDirectoryA(folder, MAX_PATH + 1);
  return folder;
}

// The stand-in calculator in the prefix's system folder, or no Calc.exe there at all.
class SystemCalculator {
public:
  explicit SystemCalculator(bool present) {
    ::DeleteFileA(Path().c_str());
    if (present && !::CopyFileA(WindowsPath(PWV_FIXTURE_CALC).c_str(), Path().c_str(), FALSE))
      throw std::runtime_error("cannot place the stand-in calculator");
  }
  ~SystemCalculator() {
    KillAll();
    ::DeleteFileA(Path().c_str());
  }
  SystemCalculator(const SystemCalculator&) = delete;
  SystemCalculator& operator=(const SystemCalculator&) = delete;
  static std::string Path() { return SystemFolder() + "\\Calc.exe"; }

  static std::vector<DWORD> Running() {
    std::vector<DWORD> ids;
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry))
      if (_stricmp(entry.szExeFile, "Calc.exe") == 0) ids.push_back(entry.th32ProcessID);
    ::CloseHandle(snapshot);
    return ids;
  }
  static void KillAll() {
    for (DWORD id : Running())
      if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
        ::TerminateProcess(process, 1);
        ::WaitForSingleObject(process, 5000);
        ::CloseHandle(process);
      }
  }
};

// A file that a stand-in writes into, read as lines.
class LogFile {
public:
  LogFile() : path_(testsupport::ScratchFolder() + "log.txt") {}
  ~LogFile() { testsupport::RemoveScratch(path_.substr(0, path_.find_last_of('\\'))); }
  const std::string& Path() const { return path_; }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileAt(path_));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  int Count(const std::string& line) const {
    const auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }

private:
  std::string path_;
};

}  // namespace e2e
