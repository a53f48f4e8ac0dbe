// The table of stored files that the emulator forms check runs through the pinned emulator: each
// case is a stored file as the player writes it, made for a given value of its counter entry
// "count", which the "change" movie raises by one.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace emulatorforms {

enum class Era { As2, As3 };  // the movie that reads it: SWF 8 (AMF0 files) or AS3 (AMF3 files)

inline constexpr int kStoredCount = 41;

struct FormCase {
  std::string name;
  Era era;
  std::function<std::string(int count)> file;  // the stored file's bytes with count = count
  // Why the launcher's save decision is known to go wrong on this case today, per mode; empty
  // when it must pass. A case that starts to pass is reported, so that its flag can be cleared.
  std::string knownReadFailure{};
  std::string knownChangeFailure{};
  std::optional<std::string> knownReopenFailure{};  // nothing: that of read
};

std::vector<FormCase> Amf0Cases();
std::vector<FormCase> Amf3Cases();

}  // namespace emulatorforms
