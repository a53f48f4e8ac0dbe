// The launcher's XML adapter: the few operations it needs of the platform's DOM parser.
#pragma once
#include <string>
#include <utility>

#include "platform/Xml.h"

// A malformed document.
using EXMLParseError = platform::EXmlParseError;

// An element of a parsed document, or none. It stays usable after its document is cleared.
class TXMLElement {
public:
  TXMLElement() = default;
  explicit TXMLElement(platform::XmlElement element) : element_(std::move(element)) {}

  bool IsNone() const { return element_.IsNone(); }
  explicit operator bool() const { return !IsNone(); }
  // The name as 8-bit text; empty for none.
  std::string Name() const { return element_.Name(); }
  // Child and sibling elements, passing over comments, text and other nodes.
  TXMLElement FirstChildElement() const { return TXMLElement(element_.FirstChildElement()); }
  TXMLElement NextSiblingElement() const { return TXMLElement(element_.NextSiblingElement()); }
  // The value of the first attribute whose name equals name without regard to ASCII letter case;
  // empty when there is none.
  std::string GetAttribute(const std::string& name) const;

private:
  platform::XmlElement element_;
};

class TXMLDocument {
public:
  void Clear() { document_.Clear(); }
  // The first child node of the document that is an element; none when empty.
  TXMLElement DocumentElement() const { return TXMLElement(document_.DocumentElement()); }

private:
  friend class TXMLParser;
  platform::XmlDocument document_;
};

class TXMLParser {
public:
  // Parses the whole byte stream into the document, clearing it first. Raises EXMLParseError for a
  // malformed document (the document is then empty); other parser failures raise as well.
  void Parse(const std::string& stream, TXMLDocument& document) const;
};
