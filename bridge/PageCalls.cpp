/*
 * Builds the JavaScript statements the launcher sends to the page. Every text in them passes
 * through ScriptStringText, numbers go in through std::to_string, and flags go in as fixed words.
 */
#include "bridge/PageCalls.h"

#include <cstdio>

#include "platform/Text.h"

std::string ScriptStringText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A lead byte and its trail byte are copied unchanged; a lead byte in the last place falls
    // through to the escapes.
    if (platform::IsDBCSLeadByte(c) && i + 1 < text.size()) {
      out += text[i];
      out += text[++i];
      continue;
    }
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default:
        // Other control bytes become a two-digit hex escape, so byte 0x01 becomes \x01; bytes from
        // 0x20 up, 0x7F included, stay as they are.
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02X", c);
          out += escape;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string FlipToPageStatement(std::int32_t page) {
  return "flipToPage(" + std::to_string(page) + ")";
}

std::string HandleKeyboardStatement(std::int32_t virtualKey, bool ctrlDown) {
  return "handleKeyboard(\"" + std::to_string(virtualKey) + (ctrlDown ? "|1" : "|0") + "\")";
}

std::string RequireTakeActionStatement() { return "requireTakeAction(0, \"0\", 0, \"0\", \"0\")"; }

std::string ActionConfirmedStatement(const std::string& tag, bool confirmed,
                                     const std::string& storedName) {
  // The stored name goes out only for a confirmed import; a failed one sends an empty text even
  // when a name was found.
  return "onResponseActionConfirmed(\"" + ScriptStringText(tag) + "\", \"" +
         (confirmed ? "true" : "false") + "\", \"" + ScriptStringText(confirmed ? storedName : "") +
         "\", 0, 0)";
}
