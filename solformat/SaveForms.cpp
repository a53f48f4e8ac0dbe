#include "solformat/SaveForms.h"

#include "solformat/Amf0.h"
#include "solformat/Amf0Values.h"
#include "solformat/Amf3.h"
#include "solformat/Amf3Values.h"

namespace solformat {

namespace {

SaveForm ChooseAmf3SaveForm(const std::string& known, const std::string& engine) {
  const auto before = ReadAmf3Sol(known);
  const auto now = ReadAmf3Sol(engine);
  if (!before || !now) return {engine, false};
  // The emulator's rewrite is never predicted (see EmulatorRewrite): an unchanged object held in
  // other bytes is always one to remember as seen.
  if (SameValues(*before, *now, true)) return {known, true, true};
  return {WriteAmf3Sol(KeepStoredForms(*before, *now)), false};
}

}  // namespace

SaveForm ChooseSaveForm(const std::optional<std::string>& known, const std::string& engine) {
  if (!known) return {engine, false};
  if (*known == engine) return {engine, true};
  const auto version = SolAmfVersion(*known);
  // A movie that now writes the other format changed the object's form, and so its values.
  if (!version || version != SolAmfVersion(engine)) return {engine, false};
  if (*version == 3) return ChooseAmf3SaveForm(*known, engine);
  const auto before = ReadSol(*known);
  const auto now = ReadSol(engine);
  if (!before || !now) return {engine, false};
  if (SameValues(*before, *now, true)) return {*known, true, WriteSol(LossyForm(*before)) != engine};
  return {WriteSol(KeepStoredForms(*before, *now)), false};
}

std::optional<std::string> EmulatorRewrite(const std::string& bytes) {
  // AMF3: the emulator writes entries and members in an order of its own (not the file's, not
  // sorted) and pretty-prints XML as E4X does; its bytes can't be told in advance.
  if (SolAmfVersion(bytes) == 3u) return std::nullopt;
  const auto file = ReadSol(bytes);
  if (!file) return std::nullopt;
  return WriteSol(LossyForm(*file));
}

}  // namespace solformat
