/*
 * Gives tests scratch folders and files on both builds: on Windows real folders below the
 * temporary path through Win32 and shell calls, on the host entries in the simulated volume.
 * Reading goes through the program's own LoadFileToMemory on both builds, so a test sees a file as
 * the program would. A shared atomic counter makes every name ScratchFolder gives new within one
 * process.
 */
#include "TestFiles.h"

#include "platform/FileSystem.h"

#include <atomic>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#include <string>
#else
#include "platform/sim/Sim.h"
#endif

namespace testsupport {
namespace {
// Shared by both builds' ScratchFolder; on the host it is not reset between tests.
std::atomic<int> counter{0};
}

// A read failure becomes the text "<missing>", so a test compares one string instead of catching.
std::string ReadTestFile(const std::string& path) {
  try {
    return platform::LoadFileToMemory(path);
  } catch (const platform::EOSError&) {
    return "<missing>";
  }
}

#ifdef _WIN32
namespace {
// Starts at index 3 to pass over a drive root such as "C:\" and creates each prefix that ends
// before a backslash, ignoring errors so folders that already exist pass; the last part after the
// final backslash, a file name, is left alone.
void CreateParents(const std::string& path) {
  for (size_t i = 3; i < path.size(); ++i)
    if (path[i] == '\\') ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}
}  // namespace

std::string ScratchFolder() {
  char temp[MAX_PATH + 1] = {};
  ::GetTempPathA(MAX_PATH, temp);
  CreateParents(temp);
  // Wine hands out process ids again, so a folder of an earlier run may bear the name: skip it.
  while (true) {
    // For example process 412 and counter 1 give "...pwv-test-412-1\".
    const std::string folder = std::string(temp) + "pwv-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(++counter) + "\\";
    if (::CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    // Only a name already taken is retried with the next counter; any other failure ends the loop
    // with an exception.
    if (::GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("cannot create " + folder);
  }
}

void WriteTestFile(const std::string& path, const std::string& bytes) {
  CreateParents(path);
  HANDLE f = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + path);
  DWORD written = 0;
  // Empty contents skip WriteFile; written stays 0, which then equals the size and counts as
  // success.
  const BOOL ok = bytes.empty() || ::WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  ::CloseHandle(f);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write " + path);
}

void RemoveScratch(const std::string& folder) {
  // Double-null-terminated list for SHFileOperation.
  std::string from = folder;
  while (!from.empty() && from.back() == '\\') from.pop_back();
  // Two zeros end the list, since pFrom is a list of paths.
  from.push_back('\0');
  from.push_back('\0');
  SHFILEOPSTRUCTA op{};
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  // Removal runs without prompts or error dialogs, and its result is ignored.
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  ::SHFileOperationA(&op);
}
#else
std::string ScratchFolder() {
  const std::string folder = "C:\\scratch" + std::to_string(++counter) + "\\";
  sim::AddFolder(folder);
  return folder;
}

void WriteTestFile(const std::string& path, const std::string& bytes) { sim::AddFile(path, bytes); }

// Nothing to remove: the simulated volume is reset at the start of each test.
void RemoveScratch(const std::string&) {}
#endif

}  // namespace testsupport
