// The AMF3 stored file as the engine's road reads it: any bytes are read without harm, within the
// reader's limits; what reads writes back to the very same bytes; a file equals itself by value;
// keeping the stored forms of a file against itself, or against itself with one entry changed,
// never changes a value of the engine's side.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "solformat/Amf3.h"
#include "solformat/Amf3Values.h"
#include "solformat/SaveForms.h"

using namespace solformat;

namespace {

void CheckFile(const std::string& bytes) {
  const auto file = ReadAmf3Sol(bytes);
  if (!file) return;
  fuzz::RequireEqual(WriteAmf3Sol(*file), bytes, "written back");
  fuzz::Require(SameValues(*file, *file, false), "a file differs from itself");
  const Amf3File kept = KeepStoredForms(*file, *file);
  fuzz::Require(SameValues(kept, *file, false), "keeping a file's forms against itself changed a value");
  const SaveForm same = ChooseSaveForm(bytes, bytes);
  fuzz::Require(same.unchanged && same.bytes == bytes, "a file is not the same as itself");
  if (file->entries.empty()) return;
  Amf3File changed = *file;
  Amf3Value seven;
  seven.type = Amf3Type::Integer;
  seven.integer = 7;
  changed.entries.back().value = seven;
  const Amf3File result = KeepStoredForms(*file, changed);
  fuzz::Require(SameValues(result, changed, true), "keeping stored forms changed a value");
  const auto again = ReadAmf3Sol(WriteAmf3Sol(result));
  fuzz::Require(again.has_value(), "a file with stored forms kept does not read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The length field made right, so that the inputs reach the entries.
  if (bytes.size() >= 6)
    for (int i = 0; i < 4; ++i) bytes[2 + i] = static_cast<char>((bytes.size() - 6) >> (24 - 8 * i) & 0xFF);
  CheckFile(bytes);
  return 0;
}
