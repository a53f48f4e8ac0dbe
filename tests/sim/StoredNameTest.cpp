// Stored names in a double-byte ANSI code page: the second byte of a character may be 0x5C, the
// byte of "\", and is no separator there.
#include <gtest/gtest.h>

#include <string>

#include "bridge/FileImport.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimCodePage.h"

namespace {

TEST(StoredNameInADoubleByteCodePage, SecondByteOfACharacterIsNoSeparator) {
  sim::Reset();
  sim::SetLeadByteRange(0x81, 0x9F);
  struct Case {
    const char* name;
    std::string text;
    bool plain;
  };
  const Case cases[] = {
      {"second byte 0x5C", "\x83\x5C.jpg", true},
      {"second byte 0x2F", "\x83/.jpg", true},
      {"two characters", "\x83\x5C\x95\x5C", true},
      {"separator after a character", "\x83\x5C\\x.jpg", false},
      {"0x5C after a plain byte", "A\\x.jpg", false},
      {"lead byte last", "x\x83", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.plain, IsPlainFileName(c.text)) << c.name;
  sim::Reset();
}

}  // namespace
