/*
 * Adds case-blind attribute lookup to the platform's XML element and routes parsing into a
 * document through its private platform document.
 */
#include "config/XMLParser.h"

namespace {

// Only A to Z fold, so 8-bit letters above ASCII must match exactly.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameAsciiCaseBlind(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

std::string TXMLElement::GetAttribute(const std::string& name) const {
  for (const auto& attribute : element_.Attributes())
    if (SameAsciiCaseBlind(attribute.name, name)) return attribute.value;
  return {};
}

void TXMLParser::Parse(const std::string& stream, TXMLDocument& document) const {
  document.Clear();
  document.document_.Load(stream);
}
