// The XML parser of the simulated Windows: pugixml, which never fetches anything from outside
// the bytes it is given. Names and values come back as UTF-8 and are turned into ANSI text.
//
// pugixml is more forgiving than the Windows parser. The checks below reject what the Windows
// parser rejects and a document might plausibly hold (several root elements, text outside the
// root, an attribute given twice). Undeclared entities and a bare "&" or "<" in attribute values
// are still accepted here and kept as written.
#include <pugixml.hpp>

#include <set>
#include <string_view>

#include "platform/Text.h"
#include "platform/Xml.h"

namespace platform {

struct XmlDocument::Impl {
  pugi::xml_document doc;
};

struct XmlElement::Impl {
  std::shared_ptr<const XmlDocument::Impl> owner;
  pugi::xml_node node;
};

namespace {

std::string Utf8ToAnsi(const char* utf8) {
  if (!utf8 || !*utf8) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (n <= 0) return {};
  std::u16string wide(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), n);
  const int m = WideCharToMultiByte(CP_ACP, 0, wide.data(), n, nullptr, 0);
  if (m <= 0) return {};
  std::string out(static_cast<size_t>(m), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), n, out.data(), m);
  return std::string(out.c_str());
}

XmlElement MakeElement(const std::shared_ptr<const XmlDocument::Impl>& owner, pugi::xml_node node) {
  if (!node) return XmlElement{};
  return XmlElement{std::make_shared<const XmlElement::Impl>(XmlElement::Impl{owner, node})};
}

pugi::xml_node NextElement(pugi::xml_node node) {
  while (node && node.type() != pugi::node_element) node = node.next_sibling();
  return node;
}

// What pugixml lets through but a well-formed document does not have.
const char* StructureFault(const pugi::xml_document& doc) {
  int roots = 0;
  for (pugi::xml_node n : doc.children()) {
    if (n.type() == pugi::node_element) ++roots;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return "Text outside the root element";
  }
  if (roots == 0) return "No document element found";
  if (roots > 1) return "Only one top level element is allowed";
  // Every element, without recursion: a deep document must not exhaust the stack.
  for (pugi::xml_node n = doc.document_element(); n;) {
    std::set<std::string_view> names;
    for (pugi::xml_attribute a : n.attributes())
      if (!names.insert(a.name()).second) return "Duplicate attribute";
    if (pugi::xml_node child = n.first_child()) {
      n = child;
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return nullptr;
}

}  // namespace

std::string XmlElement::Name() const { return impl_ ? Utf8ToAnsi(impl_->node.name()) : std::string(); }

XmlElement XmlElement::FirstChildElement() const {
  return impl_ ? MakeElement(impl_->owner, NextElement(impl_->node.first_child())) : XmlElement{};
}

XmlElement XmlElement::NextSiblingElement() const {
  return impl_ ? MakeElement(impl_->owner, NextElement(impl_->node.next_sibling())) : XmlElement{};
}

std::vector<XmlAttribute> XmlElement::Attributes() const {
  std::vector<XmlAttribute> out;
  if (!impl_) return out;
  for (pugi::xml_attribute a : impl_->node.attributes()) out.push_back({Utf8ToAnsi(a.name()), Utf8ToAnsi(a.value())});
  return out;
}

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

void XmlDocument::Load(const std::string& bytes) {
  // A fresh tree: elements handed out earlier keep the old one.
  Clear();
  auto fresh = std::make_shared<Impl>();
  // As a fragment, so that text outside the root element is kept and can be refused below.
  const pugi::xml_parse_result result =
      fresh->doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_fragment);
  if (!result) throw EXmlParseError(result.description());
  if (const char* fault = StructureFault(fresh->doc)) throw EXmlParseError(fault);
  impl_ = std::move(fresh);
}

void XmlDocument::Clear() { impl_.reset(); }

XmlElement XmlDocument::DocumentElement() const {
  if (!impl_) return XmlElement{};
  return MakeElement(impl_, NextElement(impl_->doc.first_child()));
}

}  // namespace platform
