// Texts put into page statements: read back as a JavaScript string literal, the body gives the
// text exactly; it never ends the literal early or breaks the line; text without anything to
// escape stays as it is. The answer statement to an import parses back into its arguments.
//
// Input: the first byte chooses the code page (odd: double-byte, lead bytes 0x81..0xFC; even:
// single-byte), the rest is split at the first 0xFF into the tag and the stored name.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "bridge/PageCalls.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Text.h"
#include "platform/sim/SimCodePage.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a double-quoted literal starting at s[at] == '"' the way a script engine does (for the
// escapes the launcher writes); at ends after the closing quote. Nothing when the literal is
// broken (a raw line break, or no closing quote).
std::optional<std::string> ReadLiteral(const std::string& s, std::size_t& at) {
  if (at >= s.size() || s[at] != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = at + 1; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (platform::IsDBCSLeadByte(c) && i + 1 < s.size()) {
      out += s[i];
      out += s[++i];
      continue;
    }
    if (c == '"') {
      at = i + 1;
      return out;
    }
    if (c == '\r' || c == '\n') return std::nullopt;
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    if (++i >= s.size()) return std::nullopt;
    switch (s[i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case 'x': {
        if (i + 2 >= s.size()) return std::nullopt;
        const int high = HexValue(s[i + 1]), low = HexValue(s[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: out += s[i];  // \\ \" \' stand for themselves
    }
  }
  return std::nullopt;
}

bool Expect(const std::string& s, std::size_t& at, const std::string& literal) {
  if (s.compare(at, literal.size(), literal) != 0) return false;
  at += literal.size();
  return true;
}

bool NeedsEscape(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (platform::IsDBCSLeadByte(c) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (c < 0x20 || c == '\\' || c == '"' || c == '\'') return true;
  }
  return false;
}

// Text as the ANSI conversion gives it: every lead byte has its trail byte, which lies at 0x40
// or above (as in Shift-JIS, where a trail byte may be 0x5C, the backslash).
bool IsWholeAnsiText(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!platform::IsDBCSLeadByte(static_cast<unsigned char>(text[i]))) continue;
    if (i + 1 >= text.size() || static_cast<unsigned char>(text[++i]) < 0x40) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FreshMachineOnce();
  if (size == 0) return 0;
  sim::SetLeadByteRange(data[0] & 1 ? 0x81 : 0xFF, data[0] & 1 ? 0xFC : 0x00);
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const auto split = rest.find('\xFF');
  const std::string tag = rest.substr(0, split);
  const std::string name = split == std::string::npos ? std::string() : rest.substr(split + 1);
  if (!IsWholeAnsiText(tag) || !IsWholeAnsiText(name)) return 0;

  for (const std::string* text : {&tag, &name}) {
    const std::string body = ScriptStringText(*text);
    if (!NeedsEscape(*text)) fuzz::RequireEqual(body, *text, "text without escapes stays as it is");
    const std::string literal = "\"" + body + "\"";
    std::size_t at = 0;
    const auto back = ReadLiteral(literal, at);
    fuzz::Require(back.has_value() && at == literal.size(),
                  "the literal holds together: " + fuzz::Escaped(literal));
    fuzz::RequireEqual(*back, *text, "the literal reads back as the text");
  }

  for (const bool confirmed : {true, false}) {
    const std::string statement = ActionConfirmedStatement(tag, confirmed, name);
    std::size_t at = 0;
    fuzz::Require(Expect(statement, at, "onResponseActionConfirmed("), "the call's name");
    const auto gotTag = ReadLiteral(statement, at);
    fuzz::Require(gotTag.has_value() && Expect(statement, at, ", "), "first argument: " + fuzz::Escaped(statement));
    const auto gotAnswer = ReadLiteral(statement, at);
    fuzz::Require(gotAnswer.has_value() && Expect(statement, at, ", "), "second argument");
    const auto gotName = ReadLiteral(statement, at);
    fuzz::Require(gotName.has_value() && Expect(statement, at, ", 0, 0)") && at == statement.size(),
                  "the rest of the call: " + fuzz::Escaped(statement));
    fuzz::RequireEqual(*gotTag, tag, "the tag comes back exactly");
    fuzz::RequireEqual(*gotAnswer, std::string(confirmed ? "true" : "false"), "the answer");
    fuzz::RequireEqual(*gotName, confirmed ? name : std::string(), "the stored name");
  }
  return 0;
}
