// The VARIANT conversions used on page variables: texts come back unchanged; plain decimal
// integers convert to their value or overflow; texts without a digit never convert; numbers
// round half to even; booleans are -1 and 0; copies are independent.
//
// Input: a kind byte, then the value (a text as bytes or as little-endian UTF-16 units, 4 bytes
// of an integer, 8 bytes of a double, or a boolean byte).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/Browser.h"

using platform::EVariantError;
using platform::Variant;

namespace {

enum class Outcome { Value, Error };

// Turns the EVariantError that ToInt32 raises into Outcome::Error, so each check compares outcomes
// instead of catching; on error out keeps whatever it held.
Outcome ToInt(const Variant& v, std::int32_t& out) {
  try {
    out = v.ToInt32();
    return Outcome::Value;
  } catch (const EVariantError&) {
    return Outcome::Error;
  }
}

// Each unit below 128 becomes its byte and every other unit becomes 0x80, so a non-ASCII unit
// never passes for a digit, sign or blank in the checks below; a unit of 200 becomes '\x80'.
std::string Ascii(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) out += u < 128 ? static_cast<char>(u) : '\x80';
  return out;
}

// Blanks around, one optional sign, and digits only: the value, or nothing when it is not that form.
bool PlainInteger(const std::string& text, long double& value) {
  // Only spaces count as blanks here: a tab or any other byte around the digits makes the text not
  // plain.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(' ');
  std::string core = text.substr(first, last - first + 1);
  // core is never empty, since first found a non-space; a lone sign such as "  - " is refused at
  // the next line.
  size_t i = core[0] == '+' || core[0] == '-' ? 1 : 0;
  if (i == core.size()) return false;
  // The value grows in a long double, so a long run of digits climbs past the 32-bit bounds rather
  // than wrapping; "  -12 " gives -12.
  value = 0;
  for (size_t k = i; k < core.size(); ++k) {
    if (core[k] < '0' || core[k] > '9') return false;
    value = value * 10 + (core[k] - '0');
  }
  if (core[0] == '-') value = -value;
  return true;
}

void CheckText(const std::u16string& text) {
  const Variant v = Variant::FromText(text);
  fuzz::RequireEqual(v.ToText(), text, "text comes back unchanged");
  std::int32_t n = 0;
  const Outcome outcome = ToInt(v, n);
  const std::string ascii = Ascii(text);
  long double value = 0;
  if (PlainInteger(ascii, value)) {
    // Example: "2147483648" is one past the 32-bit maximum, so the conversion must raise;
    // "-2147483648" fits.
    const bool fits = value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
    fuzz::Require(outcome == (fits ? Outcome::Value : Outcome::Error), "plain integer text: " + fuzz::Escaped(ascii));
    if (fits) fuzz::Require(n == static_cast<std::int32_t>(value), "plain integer value: " + fuzz::Escaped(ascii));
  }
  // Any text with no ASCII digit, including the empty text, must raise, whether or not it has the
  // plain form.
  if (ascii.find_first_of("0123456789") == std::string::npos)
    fuzz::Require(outcome == Outcome::Error, "a text without a digit converts: " + fuzz::Escaped(ascii));
}

void CheckDouble(double d) {
  const Variant v = Variant::FromDouble(d);
  std::int32_t n = 0;
  const Outcome outcome = ToInt(v, n);
  // nearbyint uses the current rounding mode, which by default rounds half to even: 2.5 gives 2
  // and 3.5 gives 4.
  const double rounded = std::nearbyint(d);
  // NaN and the infinities fail isfinite, so they must raise like an out-of-range value.
  const bool fits = std::isfinite(d) && rounded >= std::numeric_limits<std::int32_t>::min() &&
                    rounded <= std::numeric_limits<std::int32_t>::max();
  fuzz::Require(outcome == (fits ? Outcome::Value : Outcome::Error), "double to integer converts or overflows");
  if (fits) {
    fuzz::Require(n == static_cast<std::int32_t>(rounded), "double rounds half to even");
    fuzz::Require(std::fabs(n - d) <= 0.5, "rounded value is the nearest");
  }
  if (std::isfinite(d)) {
    const std::string text = Ascii(v.ToText());
    char* end = nullptr;
    const double back = std::strtod(text.c_str(), &end);
    // end reaches the terminator only when strtod used the whole text, so trailing characters fail
    // this check.
    fuzz::Require(end && *end == '\0' && !text.empty(), "double text reads as a number: " + text);
    // A relative bound of 1e-14 asks for about 15 significant digits; for d equal to 0 the bound
    // is 0, so the text must read back as exactly 0.
    fuzz::Require(std::fabs(back - d) <= std::fabs(d) * 1e-14, "double text keeps 15 digits: " + text);
  }
}

void CheckInt(std::int32_t i) {
  const Variant v = Variant::FromInt32(i);
  std::int32_t n = 0;
  fuzz::Require(ToInt(v, n) == Outcome::Value && n == i, "integer to integer");
  fuzz::RequireEqual(Ascii(v.ToText()), std::to_string(i), "integer text");
}

// The copy is moved away and then reassigned; a copy sharing storage with the original or with the
// moved value would show a changed text here.
void CheckCopies(const Variant& original) {
  Variant copy = original;
  const std::u16string before = copy.ToText();
  Variant moved = std::move(copy);
  copy = Variant::FromText(u"other");
  fuzz::RequireEqual(moved.ToText(), before, "moved copy keeps the value");
  fuzz::RequireEqual(original.ToText(), before, "original unchanged by its copies");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Kinds 0 to 6: kinds 5 and 6 ignore the payload, and 6 falls to default.
  const std::uint8_t kind = data[0] % 7;
  const std::uint8_t* payload = data + 1;
  const size_t length = size - 1;
  switch (kind) {
    case 0: {
      // Each byte becomes one unit, so only units 0 to 255 occur here.
      const std::u16string text(payload, payload + length);
      CheckText(text);
      CheckCopies(Variant::FromText(text));
      break;
    }
    case 1: {
      std::u16string text;
      // Little-endian pairs; an odd last byte is dropped.
      for (size_t i = 0; i + 1 < length; i += 2) text += static_cast<char16_t>(payload[i] | (payload[i + 1] << 8));
      CheckText(text);
      break;
    }
    case 2: {
      std::int32_t i = 0;
      // A payload shorter than the value fills only its first bytes and leaves the rest zero.
      std::memcpy(&i, payload, std::min(length, sizeof i));
      CheckInt(i);
      CheckCopies(Variant::FromInt32(i));
      break;
    }
    case 3: {
      double d = 0;
      std::memcpy(&d, payload, std::min(length, sizeof d));
      CheckDouble(d);
      break;
    }
    case 4: {
      // Only the low bit of the first payload byte counts; an empty payload gives false.
      const bool b = length > 0 && (payload[0] & 1);
      const Variant v = Variant::FromBool(b);
      std::int32_t n = 0;
      fuzz::Require(ToInt(v, n) == Outcome::Value && n == (b ? -1 : 0), "boolean to integer");
      fuzz::RequireEqual(v.ToText(), std::u16string(b ? u"-1" : u"0"), "boolean text");
      break;
    }
    case 5: {
      const Variant v = Variant::Null();
      std::int32_t n = 0;
      fuzz::Require(ToInt(v, n) == Outcome::Error, "null to integer raises");
      bool raised = false;
      try {
        (void)v.ToText();
      } catch (const EVariantError&) {
        raised = true;
      }
      fuzz::Require(raised, "null to text raises");
      break;
    }
    default: {
      const Variant v;
      // n starts at 1 so that a conversion leaving n untouched fails the check for 0.
      std::int32_t n = 1;
      fuzz::Require(ToInt(v, n) == Outcome::Value && n == 0 && v.ToText().empty(), "empty is 0 and the empty text");
      break;
    }
  }
  return 0;
}
