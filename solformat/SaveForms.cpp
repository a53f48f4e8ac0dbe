#include "solformat/SaveForms.h"

#include "solformat/Amf0.h"
#include "solformat/Amf0Values.h"

namespace solformat {

SaveForm ChooseSaveForm(const std::optional<std::string>& known, const std::string& engine) {
  if (!known) return {engine, false};
  if (*known == engine) return {engine, true};
  const auto before = ReadSol(*known);
  const auto now = ReadSol(engine);
  if (!before || !now) return {engine, false};
  if (SameValues(*before, *now, true)) return {*known, true, WriteSol(LossyForm(*before)) != engine};
  return {WriteSol(KeepStoredForms(*before, *now)), false};
}

std::optional<std::string> EmulatorRewrite(const std::string& bytes) {
  const auto file = ReadSol(bytes);
  if (!file) return std::nullopt;
  return WriteSol(LossyForm(*file));
}

}  // namespace solformat
