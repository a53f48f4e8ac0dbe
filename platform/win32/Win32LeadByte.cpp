/*
 * Asks the system whether a byte starts a double-byte character in the ANSI code page.
 */
#include <windows.h>

#include "platform/Text.h"

namespace platform {
bool IsDBCSLeadByte(unsigned char byte) { return ::IsDBCSLeadByte(byte) != FALSE; }
}  // namespace platform
