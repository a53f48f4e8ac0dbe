// Control of the simulated code page's double-byte characters.
#pragma once

namespace sim {
// Makes bytes first..last lead bytes of two-byte characters, as in a double-byte ANSI code
// page (the text functions keep working as code page 1252). A fresh machine has none.
void SetLeadByteRange(unsigned char first, unsigned char last);
}  // namespace sim
