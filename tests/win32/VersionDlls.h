// Paths of the stand-in DLLs (built into versiondlls\ beside the test program) and of the
// launcher program (in the build folder, the test program's parent folder).
#pragma once
#include <windows.h>

#include <string>

namespace versiondlls {

inline std::string FullPath(const std::string& path) {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = ::GetFullPathNameA(path.c_str(), MAX_PATH, buffer, nullptr);
  return n && n <= MAX_PATH ? std::string(buffer, n) : path;
}

inline std::string TestProgramFolder() {
  char buffer[MAX_PATH + 1] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string path(buffer, n);
  return path.substr(0, path.find_last_of('\\') + 1);
}

// name: v9, v8, v10, nodots, blanks, nofileversion, notranslation, noresource.
inline std::string Dll(const std::string& name) { return TestProgramFolder() + "versiondlls\\" + name + ".dll"; }

inline std::string LauncherExe() { return FullPath(TestProgramFolder() + "..\\pagewickvantro.exe"); }

}  // namespace versiondlls
