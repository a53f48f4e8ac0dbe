// What the stores keep of a shared object that the engine holds, whatever the stored file's
// format: the bytes to store, and whether the movie left the object's values alone.
#pragma once
#include <optional>
#include <string>

namespace solformat {

struct SaveForm {
  std::string bytes;         // what the stores are to hold
  bool unchanged = false;    // the movie left the values of known alone: bytes are known's
  bool unpredicted = false;  // unchanged, yet engine's bytes are not EmulatorRewrite(known)
};

// known: the bytes last restored or saved (nothing when there is none); engine: the bytes the
// engine holds now. A file this library can't take apart (damaged) is stored as the engine holds it.
SaveForm ChooseSaveForm(const std::optional<std::string>& known, const std::string& engine);

// The bytes as the emulator writes them back after reading them, as far as that is known;
// nothing for a file this library can't read.
std::optional<std::string> EmulatorRewrite(const std::string& bytes);

}  // namespace solformat
