// Files for tests that run on both builds: in the simulated volume on the host, on the real
// disk under Wine.
#pragma once
#include <string>

namespace testsupport {

// A new, empty folder for the calling test, ending with "\" (host: in the simulated volume,
// Windows: below the temporary folder; each call gives a new one).
std::string ScratchFolder();
// Writes (creating or replacing) a file with exactly these bytes; missing parents are created.
void WriteTestFile(const std::string& path, const std::string& bytes);
// The file's bytes, or "<missing>" when it cannot be read.
std::string ReadTestFile(const std::string& path);
// Deletes a folder tree made by a test (Windows only; the host volume is reset per test anyway).
void RemoveScratch(const std::string& folder);

}  // namespace testsupport
