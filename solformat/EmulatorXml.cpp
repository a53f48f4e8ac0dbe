/*
 * Turns a stored XML text into the text the emulator writes back for it. The constructor parses
 * the whole text into a flat list of nodes: node 0 is the root, each node names its children by
 * index, and open_ is the stack of elements not yet closed. New nodes attach to the top of that
 * stack. Written then walks the tree from the root's children and escapes text and attribute
 * values as it writes them. EmulatorXmlText and IsEmulatorRewriteOf sit on top of this, the second
 * one by rewriting repeatedly until a text stops changing.
 */
#include "solformat/EmulatorXml.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace solformat {
namespace {

// The emulator's document: the root holds the top-level nodes; an element's name is set, a text
// node has none.
struct Node {
  // Set for an element and empty for a text node; the root at index 0 has no name, but only its
  // children are ever written.
  std::optional<std::string> name;
  std::vector<std::pair<std::string, std::string>> attributes;
  // Already decoded; it is escaped only when written.
  std::string text;
  // Indexes into nodes_, in the order the nodes appear in the text.
  std::vector<size_t> children;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Rejects overlong forms, surrogates, code points above 0x10FFFF and cut-off sequences; for
// example "\xC0\x80" decodes to 0, which is below 0x80, so it is refused.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t more = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      more = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      more = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      more = 3, cp = b & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + more and must lie inside s.
    if (i + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point each length may carry; a three-byte sequence below 0x800 is
    // overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// For example, 0xE9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// A character reference's number ("65", "x41"): no sign, no zero, no surrogate.
std::optional<std::uint32_t> CharacterNumber(std::string_view number) {
  unsigned radix = 10;
  // Only a lowercase 'x' marks hex, so "&#X41;" fails and stays as written.
  if (!number.empty() && number.front() == 'x') {
    radix = 16;
    number.remove_prefix(1);
  }
  if (number.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : number) {
    unsigned digit;
    if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
    else if (radix == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
    else if (radix == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    value = value * radix + digit;
    // Checked at each digit, so the 64-bit value can't overflow before the range test.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  // "&#0;" or "&#xD800;" gives nothing and is kept as written by the caller.
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// One "&name;" decoded, or nothing for a name the emulator keeps as written.
std::optional<std::string> DecodedEntity(std::string_view name) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& [entity, c] : kNamed)
    if (name == entity) return std::string(1, c);
  // The five named entities are tried first; any other name must be a character reference.
  if (name.empty() || name.front() != '#') return std::nullopt;
  const auto cp = CharacterNumber(name.substr(1));
  if (!cp) return std::nullopt;
  std::string out;
  AppendUtf8(out, *cp);
  return out;
}

// Text or an attribute value as the movie reads it: each "&...;" without another "&" inside is
// decoded where it can be; the rest, bare ampersands included, stays.
std::string Decode(std::string_view raw) {
  std::string out;
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '&') {
      out.push_back(raw[i++]);
      continue;
    }
    size_t j = i + 1;
    while (j < raw.size() && raw[j] != ';' && raw[j] != '&') ++j;
    if (j == raw.size() || raw[j] != ';') {
      out.push_back(raw[i++]);
      continue;
    }
    const auto decoded = DecodedEntity(raw.substr(i + 1, j - i - 1));
    // An undecodable reference such as "&foo;" is copied whole, semicolon included.
    out += decoded ? *decoded : std::string(raw.substr(i, j - i + 1));
    i = j + 1;
  }
  return out;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
}

// A start tag's attributes (the text after its name), or nothing when the emulator refuses them:
// a name without "=", a value without quotes or its closing quote, a name given twice.
std::optional<std::vector<std::pair<std::string, std::string>>> Attributes(std::string_view s) {
  std::vector<std::pair<std::string, std::string>> out;
  // The set holds views into s, which outlives it, and keeps the duplicate check linear.
  std::unordered_set<std::string_view> seen;  // a text can hold very many attributes
  size_t i = 0;
  for (;;) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i == s.size()) return out;
    const size_t keyStart = i;
    while (i < s.size() && s[i] != '=' && !IsSpace(s[i])) ++i;
    const std::string_view key = s.substr(keyStart, i - keyStart);
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i == s.size() || s[i] != '=') return std::nullopt;
    ++i;
    while (i < s.size() && IsSpace(s[i])) ++i;
    if (i == s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
    const char quote = s[i++];
    // The value runs to the next quote of the same kind, so a='x"y' gives x"y.
    const size_t close = s.find(quote, i);
    if (close == std::string_view::npos) return std::nullopt;
    // A repeated name refuses the whole tag, and so stops the parse.
    if (!seen.insert(key).second) return std::nullopt;
    out.emplace_back(std::string(key), Decode(s.substr(i, close - i)));
    i = close + 1;
  }
}

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view with) {
  // Letters are upper-cased before comparing, so with must be given in upper case.
  if (s.size() - at < with.size()) return false;
  for (size_t k = 0; k < with.size(); ++k) {
    char c = s[at + k];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != with[k]) return false;
  }
  return true;
}

class Document {
public:
  // The root goes on open_ first so top-level nodes attach to it; text_ is read only while
  // parsing, and Written uses nodes_ alone.
  explicit Document(std::string_view text) : text_(text) {
    nodes_.emplace_back();
    open_.push_back(0);
    Parse();
  }

  std::string Written() const {
    std::string out;
    // Elements still open are written with their end tags, which closes them.
    for (const size_t child : nodes_[0].children) Write(child, out);
    return out;
  }

private:
  // Reads until the end or the first error; what was read stays.
  void Parse() {
    size_t at = 0;
    // A UTF-8 byte order mark is skipped and never written.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at = 3;
    while (at < text_.size()) {
      if (text_[at] != '<') {
        // Text runs to the next '<' or to the end of the text.
        const size_t next = std::min(text_.find('<', at), text_.size());
        AddText(Decode(text_.substr(at, next - at)));
        at = next;
        continue;
      }
      const size_t end = Markup(at);
      // Parsing stops here; nodes read so far stay, and the rest of the text is dropped.
      if (end == std::string_view::npos) return;
      at = end;
    }
  }

  // The markup at `at` taken in; one past its end, or npos at an error.
  size_t Markup(size_t at) {
    constexpr auto npos = std::string_view::npos;
    auto past = [](size_t found, size_t length) { return found == npos ? npos : found + length; };
    const std::string_view rest = text_.substr(at);
    // A comment is dropped; an unclosed one stops the parse.
    if (rest.substr(0, 4) == "<!--") return past(text_.find("-->", at + 4), 3);
    if (rest.substr(0, 9) == "<![CDATA[") {
      const size_t close = text_.find("]]>", at + 9);
      if (close == npos) return npos;
      // CDATA content is kept raw, not decoded, and is escaped on writing: "<![CDATA[a<b]]>"
      // becomes "a&lt;b".
      AddText(std::string(text_.substr(at + 9, close - at - 9)));
      return close + 3;
    }
    // Brackets are counted so that a '>' inside an internal subset does not end the declaration; a
    // declaration with only white space after the keyword stops the parse.
    if (StartsWithNoCase(text_, at, "<!DOCTYPE")) {
      int depth = 0;
      size_t i = at + 9;
      for (; i < text_.size(); ++i) {
        if (text_[i] == '[') ++depth;
        else if (text_[i] == ']') --depth;
        else if (text_[i] == '>' && depth <= 0) break;
      }
      if (i == text_.size()) return npos;
      const std::string_view inside = text_.substr(at + 9, i - at - 9);
      bool named = false;
      for (const char c : inside) named = named || !IsSpace(c);
      return named ? i + 1 : npos;
    }
    // Any other "<!" markup stops the parse.
    if (rest.substr(0, 2) == "<!") return npos;
    // Processing instructions, the XML declaration included, are dropped.
    if (rest.substr(0, 2) == "<?") return past(text_.find("?>", at + 2), 2);
    if (rest.substr(0, 2) == "</") {
      const size_t close = text_.find('>', at + 2);
      if (close == npos) return npos;
      std::string_view name = text_.substr(at + 2, close - at - 2);
      while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
      // The end tag must name the innermost open element exactly (trailing white space trimmed).
      // At root level, or with "<a></b>", parsing stops.
      if (open_.size() == 1 || *nodes_[open_.back()].name != name) return npos;
      open_.pop_back();
      return close + 1;
    }
    // A start tag: ">" inside a quoted value does not end it.
    char quote = 0;
    size_t close = at + 1;
    for (; close < text_.size(); ++close) {
      const char c = text_[close];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (close == text_.size()) return npos;
    std::string_view content = text_.substr(at + 1, close - at - 1);
    // Only a '/' right before '>' marks an empty element: "<a/ >" keeps "a/" as its name.
    const bool empty = !content.empty() && content.back() == '/';
    if (empty) content.remove_suffix(1);
    size_t nameEnd = 0;
    while (nameEnd < content.size() && !IsSpace(content[nameEnd])) ++nameEnd;
    auto attributes = Attributes(content.substr(nameEnd));
    if (!attributes) return npos;
    Node element;
    element.name = std::string(content.substr(0, nameEnd));
    element.attributes = std::move(*attributes);
    const size_t index = Add(std::move(element));
    // An empty element never goes on open_, so it gets no children.
    if (!empty) open_.push_back(index);
    return close + 1;
  }

  void AddText(std::string text) {
    // Empty text, such as a reference-free gap of zero length, creates no node.
    if (text.empty()) return;
    Node node;
    node.text = std::move(text);
    Add(std::move(node));
  }

  size_t Add(Node node) {
    nodes_.push_back(std::move(node));
    const size_t index = nodes_.size() - 1;
    nodes_[open_.back()].children.push_back(index);
    return index;
  }

  // Without recursion: a text can nest elements deeper than a stack goes.
  void Write(size_t top, std::string& out) const {
    // Each pair holds a node index and the next child to write; an explicit stack means deep
    // nesting can't overflow the call stack.
    std::vector<std::pair<size_t, size_t>> stack{{top, 0}};  // node, next child
    while (!stack.empty()) {
      // next is advanced before emplace_back, because the push may move this reference.
      auto& [index, next] = stack.back();
      const Node& node = nodes_[index];
      if (!node.name) {
        AppendEscaped(out, node.text);
        stack.pop_back();
        continue;
      }
      // First visit to the element: write its start tag.
      if (next == 0) {
        out += '<';
        out += *node.name;
        for (const auto& [name, value] : node.attributes) {
          out += ' ';
          out += name;
          out += "=\"";
          AppendEscaped(out, value);
          out += '"';
        }
        // Any element without children is written short, so "<a></a>" becomes "<a />".
        if (node.children.empty()) {
          out += " />";
          stack.pop_back();
          continue;
        }
        out += '>';
      }
      if (next < node.children.size()) {
        const size_t child = node.children[next++];
        stack.emplace_back(child, 0);
        continue;
      }
      out += "</";
      out += *node.name;
      out += '>';
      stack.pop_back();
    }
  }

  std::string_view text_;
  std::vector<Node> nodes_;
  std::vector<size_t> open_;
};

}  // namespace

std::string EmulatorXmlText(const std::string& text) {
  // Text that is not UTF-8 comes back unchanged.
  if (!IsUtf8(text)) return text;
  return Document(text).Written();
}

bool IsEmulatorRewriteOf(const std::string& stored, const std::string& engine) {
  // The chain settles within a rewrite or two; bounded all the same.
  constexpr int kMostRewrites = 8;
  std::string text = stored;
  for (int i = 0; i < kMostRewrites; ++i) {
    // Each round compares one more rewrite with engine: "<a/ >x</a/>" matches in the second round.
    std::string next = EmulatorXmlText(text);
    if (next == engine) return true;
    // A text that rewrites to itself can't change further.
    if (next == text) return false;
    text = std::move(next);
  }
  return false;
}

}  // namespace solformat
