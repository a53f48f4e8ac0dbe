// The platform's XML DOM parser: parse a byte stream, walk elements, read attributes.
// Names and values are 8-bit text in the system's ANSI code page.
#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

// A malformed document; the message is the parser's reason.
class EXmlParseError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct XmlAttribute {
  std::string name;
  std::string value;
};

// An element of a document, or none. It keeps its document alive, so it stays usable after the
// document object that produced it has been cleared or destroyed. Failures of the underlying
// parser read as "none" or as empty text; nothing here raises.
class XmlElement {
public:
  struct Impl;  // one per platform
  XmlElement() = default;
  explicit XmlElement(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

  bool IsNone() const { return impl_ == nullptr; }
  explicit operator bool() const { return impl_ != nullptr; }
  // The element's qualified name as written.
  std::string Name() const;
  // Child and sibling elements, passing over nodes that are not elements.
  XmlElement FirstChildElement() const;
  XmlElement NextSiblingElement() const;
  // The element's attributes in document order, values as the parser delivers them.
  std::vector<XmlAttribute> Attributes() const;

private:
  std::shared_ptr<const Impl> impl_;
};

// A parsed document. External entities and document types are never fetched.
class XmlDocument {
public:
  struct Impl;  // one per platform
  XmlDocument();
  ~XmlDocument();
  XmlDocument(XmlDocument&&) noexcept;
  XmlDocument& operator=(XmlDocument&&) noexcept;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Replaces the content with the document parsed from the bytes (the encoding is taken from a
  // byte-order mark or the XML declaration). Raises EXmlParseError when the bytes are not a
  // well-formed document; the document is then empty. Other failures of the parser raise
  // std::runtime_error, also leaving the document empty.
  void Load(const std::string& bytes);
  // Makes the document empty.
  void Clear();
  // The first child node of the document that is an element; none when the document is empty.
  XmlElement DocumentElement() const;

private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
