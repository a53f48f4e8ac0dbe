// Comparing stored files by the values they hold, and the emulator's losses of form.
//
// The emulator writes a shared object again when its page is left, and four forms do not survive
// that: a typed object becomes a plain object (its class name is gone), an XML value is written
// again from the tree it was read into (EmulatorXml.h), a date's time-zone field becomes 0, and
// a strict array becomes an ECMA array (count and members "0", "1", ... as its items). None of
// them changes what the movie reads back, so the launcher must not carry them into the stores.
#pragma once
#include <string>
#include <vector>

#include "solformat/Amf0.h"

namespace solformat {

// True when engine holds the same entries, in the same order, with the same values as original,
// references followed (under a numbering that resolves both files). With lossy, engine may also
// differ by the emulator's losses. Numbers compare by their bits (any NaN equals any NaN),
// a string equals the long string of the same text, an ECMA array's count field is form only.
bool SameValues(const SolFile& original, const SolFile& engine, bool lossy);

// The file as the emulator writes it back: typed objects plain, XML written from its tree,
// dates with a zero time-zone field, strict arrays as ECMA arrays.
SolFile LossyForm(const SolFile& file);

// What to store for an object the movie changed: the engine's file, in which each value the movie
// did not change, at any depth (entries, members of objects, typed objects and ECMA arrays by
// name, items of strict arrays by place, or by index name in the emulator's ECMA copy), keeps the
// stored file's form (class names, XML declarations, time zones, array forms), as long as every
// value read from the result, references included under either numbering, stays that of the
// engine's file. A value whose original form would shift the numbering of a later reference keeps
// the engine's form; so does a changed object itself (its class name), while the values inside it
// are kept one by one.
SolFile KeepStoredForms(const SolFile& stored, const SolFile& engine);

}  // namespace solformat
