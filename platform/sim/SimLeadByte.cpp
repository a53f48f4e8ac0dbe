/*
 * Simulates the lead-byte test of a double-byte code page: a byte counts as a lead byte only
 * inside an inclusive range that tests set and each reset empties.
 */
#include "platform/Text.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimCodePage.h"

namespace {
int firstLead = 1;
int lastLead = 0;  // empty range
void ResetLeadBytes() {
  firstLead = 1;
  lastLead = 0;
}
sim::ResetHook hook(&ResetLeadBytes);
}  // namespace

namespace sim {
// A range whose first byte is above its last, as after a reset (1 above 0), makes IsDBCSLeadByte
// false for every byte.
void SetLeadByteRange(unsigned char first, unsigned char last) {
  firstLead = first;
  lastLead = last;
}
}  // namespace sim

namespace platform {
bool IsDBCSLeadByte(unsigned char byte) { return byte >= firstLead && byte <= lastLead; }
}  // namespace platform
