// The player's stored file as the engine's road reads it: any bytes are read without harm; what
// reads writes back to the same size and reads again to the same bytes; a file equals itself and
// its emulator rewrite by value, and the rewrite of that rewrite too; keeping the stored
// forms never changes a value. Also the base64 of the engine's items (strict decoding is
// canonical) and the key <-> file name conversion.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "solformat/Amf0.h"
#include "solformat/Amf0Values.h"
#include "readerdata/Base64.h"
#include "readerdata/EngineKeys.h"

using namespace readerdata;
using namespace solformat;

namespace {

bool Resolves(const SolFile& file) {
  // A file compares equal to itself exactly when some numbering resolves its references.
  return SameValues(file, file, false);
}

void CheckFile(const std::string& bytes) {
  const auto file = ReadSol(bytes);
  if (!file) return;
  const std::string written = WriteSol(*file);
  // Only a boolean byte other than 0 and 1 is written otherwise.
  fuzz::Require(written.size() == bytes.size(), "written size differs from the file read");
  const auto again = ReadSol(written);
  fuzz::Require(again.has_value(), "a written file does not read");
  fuzz::RequireEqual(WriteSol(*again), written, "written again");
  if (!Resolves(*file)) return;
  const SolFile lossy = LossyForm(*file);
  fuzz::Require(SameValues(*file, lossy, true), "a file differs from its rewrite by more than the losses");
  // The emulator reading its own file writes the same values again (an XML text may change form
  // once more, never the values).
  fuzz::Require(SameValues(*file, LossyForm(lossy), true), "the rewrite of a rewrite differs from the file");
  const SolFile kept = KeepStoredForms(*file, lossy);
  fuzz::Require(SameValues(kept, lossy, true), "keeping stored forms changed a value");
}

void CheckBase64(const std::string& bytes) {
  fuzz::RequireEqual(DecodeBase64(EncodeBase64(bytes)).value_or("<none>"), bytes, "base64 round trip");
  // Strict decoding takes only what the encoder writes.
  if (const auto decoded = DecodeBase64(bytes)) fuzz::RequireEqual(EncodeBase64(*decoded), bytes, "base64 canonical");
}

void CheckKey(const std::string& key) {
  const auto fileName = EngineKeyToFileName(key);
  if (!fileName) return;
  const auto back = FileNameToEngineKey(*fileName);
  fuzz::Require(back.has_value(), "a key's file name gives no key");
  fuzz::RequireEqual(back->substr(back->find("//")), key.substr(key.find("//")), "key's name after the round trip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckFile(bytes);
  CheckBase64(bytes);
  CheckKey(bytes);
  return 0;
}
