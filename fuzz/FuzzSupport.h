// Shared by the fuzz targets: a check that stops the run with what went wrong, and the
// simulated machine, reset once per process (targets only touch the parts they set themselves).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/sim/Sim.h"

namespace fuzz {

// Printable form of bytes for a failure message.
inline std::string Escaped(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

inline std::string Escaped(std::u16string_view units) {
  std::string out;
  for (char16_t u : units) {
    if (u >= 0x20 && u < 0x7F && u != u'\\') {
      out += static_cast<char>(u);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(u));
      out += hex;
    }
  }
  return out;
}

// A finding: libFuzzer saves the input that led here as a crash artifact.
[[noreturn]] inline void Fail(const std::string& what, std::source_location where = std::source_location::current()) {
  std::fprintf(stderr, "\n==FINDING== %s:%u: %s\n", where.file_name(), static_cast<unsigned>(where.line()),
               what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool ok, const std::string& what, std::source_location where = std::source_location::current()) {
  if (!ok) Fail(what, where);
}

template <typename Text>
void RequireEqual(const Text& actual, const Text& expected, const char* what,
                  std::source_location where = std::source_location::current()) {
  if (actual != expected)
    Fail(std::string(what) + ": got \"" + Escaped(actual) + "\", expected \"" + Escaped(expected) + "\"", where);
}

// Resets the simulated machine the first time it is called.
inline void FreshMachineOnce() {
  static const bool done = [] {
    sim::Reset();
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
