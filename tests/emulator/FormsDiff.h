// What the emulator changed in a stored file, in a few words per difference, for the check's
// summary lines.
#pragma once
#include <string>

namespace emulatorforms {

// "same bytes"; for two AMF0 files, each value whose form differs, by its path; otherwise the
// sizes and the first offset where the bytes differ.
std::string DescribeChanges(const std::string& before, const std::string& after);

}  // namespace emulatorforms
