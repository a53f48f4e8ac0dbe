// The XML parser on Windows: the system's MSXML 6 DOM. The bytes are handed over as they are, so
// that the parser reads the encoding from a byte-order mark or the XML declaration. Nothing
// outside the bytes is ever fetched: external entities and document types are not resolved and
// the document is not validated, while a document type declaration is allowed.
#include <windows.h>
#include <msxml2.h>
#include <oleauto.h>

#include <algorithm>
#include <new>
#include <utility>

#include "platform/Xml.h"

namespace {

// IXMLDOMDocument2 is declared by the headers but has no IID in the import libraries.
const IID kIIDXmlDocument2 = {0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

template <typename T>
class ComPtr {
public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      if (p_) p_->Release();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  T** Put() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }
  explicit operator bool() const { return p_ != nullptr; }

private:
  T* p_ = nullptr;
};

class Bstr {
public:
  Bstr() = default;
  explicit Bstr(const wchar_t* text) : b_(::SysAllocString(text)) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { ::SysFreeString(b_); }
  BSTR Get() const { return b_; }
  BSTR* Put() {
    ::SysFreeString(b_);
    b_ = nullptr;
    return &b_;
  }

private:
  BSTR b_ = nullptr;
};

class Variant {
public:
  Variant() { ::VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { ::VariantClear(&v_); }
  VARIANT& Get() { return v_; }

private:
  VARIANT v_;
};

// COM for the calling thread, for as long as a document lives. Within the program COM is already
// initialised and this only counts up; test programs and helpers need not care.
class ComApartment {
public:
  ComApartment() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }
  // A thread already in the multi-threaded apartment can use MSXML as well.
  bool Usable() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

private:
  HRESULT hr_;
};

std::string ToAnsi(const wchar_t* text, UINT length) {
  if (!text || length == 0) return {};
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(length), out.data(), n, nullptr, nullptr);
  return out;
}

std::string ToAnsi(BSTR text) { return ToAnsi(text, ::SysStringLen(text)); }

[[noreturn]] void Fail(const char* what, HRESULT hr) {
  char code[16];
  wsprintfA(code, "%08lX", static_cast<unsigned long>(hr));
  throw std::runtime_error(std::string(what) + " (error " + code + ")");
}

void Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) Fail(what, hr);
}

void SetBoolProperty(IXMLDOMDocument2* doc, const wchar_t* name, bool value) {
  Bstr bname(name);
  Variant v;
  v.Get().vt = VT_BOOL;
  v.Get().boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  Check(doc->setProperty(bname.Get(), v.Get()), "The XML parser refused a setting");
}

bool IsElement(IXMLDOMNode* node) {
  DOMNodeType type = NODE_INVALID;
  return SUCCEEDED(node->get_nodeType(&type)) && type == NODE_ELEMENT;
}

// The node itself or its first following sibling that is an element.
ComPtr<IXMLDOMNode> ElementFrom(ComPtr<IXMLDOMNode> node) {
  while (node && !IsElement(node.Get())) {
    ComPtr<IXMLDOMNode> next;
    if (node->get_nextSibling(next.Put()) != S_OK) return {};
    node = std::move(next);
  }
  return node;
}

}  // namespace

namespace platform {

struct XmlDocument::Impl {
  ComApartment com;  // first in, last out
  ComPtr<IXMLDOMDocument> doc;
};

struct XmlElement::Impl {
  std::shared_ptr<const XmlDocument::Impl> owner;
  ComPtr<IXMLDOMNode> node;
};

namespace {

XmlElement MakeElement(const std::shared_ptr<const XmlDocument::Impl>& owner, ComPtr<IXMLDOMNode> node) {
  if (!node) return XmlElement{};
  auto impl = std::make_shared<XmlElement::Impl>();
  impl->owner = owner;
  impl->node = std::move(node);
  return XmlElement{std::move(impl)};
}

// The parser, set so that nothing outside the given bytes is ever read.
ComPtr<IXMLDOMDocument> CreateParser() {
  CLSID clsid{};
  Check(::CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid), "MSXML 6 is not available");
  ComPtr<IXMLDOMDocument> doc;
  Check(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                           reinterpret_cast<void**>(doc.Put())),
        "MSXML 6 is not available");
  Check(doc->put_async(VARIANT_FALSE), "The XML parser refused a setting");
  Check(doc->put_validateOnParse(VARIANT_FALSE), "The XML parser refused a setting");
  Check(doc->put_resolveExternals(VARIANT_FALSE), "The XML parser refused a setting");
  ComPtr<IXMLDOMDocument2> doc2;
  Check(doc->QueryInterface(kIIDXmlDocument2, reinterpret_cast<void**>(doc2.Put())),
        "The XML parser refused a setting");
  SetBoolProperty(doc2.Get(), L"ProhibitDTD", false);
  SetBoolProperty(doc2.Get(), L"ResolveExternals", false);
  return doc;
}

std::string ParseErrorReason(IXMLDOMDocument* doc) {
  ComPtr<IXMLDOMParseError> error;
  Bstr reason;
  std::string text;
  if (SUCCEEDED(doc->get_parseError(error.Put())) && error && SUCCEEDED(error->get_reason(reason.Put())))
    text = ToAnsi(reason.Get());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text.empty() ? std::string("Invalid XML document") : text;
}

}  // namespace

std::string XmlElement::Name() const {
  Bstr name;
  if (!impl_ || FAILED(impl_->node->get_nodeName(name.Put()))) return {};
  return ToAnsi(name.Get());
}

XmlElement XmlElement::FirstChildElement() const {
  if (!impl_) return XmlElement{};
  ComPtr<IXMLDOMNode> child;
  if (impl_->node->get_firstChild(child.Put()) != S_OK) return XmlElement{};
  return MakeElement(impl_->owner, ElementFrom(std::move(child)));
}

XmlElement XmlElement::NextSiblingElement() const {
  if (!impl_) return XmlElement{};
  ComPtr<IXMLDOMNode> next;
  if (impl_->node->get_nextSibling(next.Put()) != S_OK) return XmlElement{};
  return MakeElement(impl_->owner, ElementFrom(std::move(next)));
}

std::vector<XmlAttribute> XmlElement::Attributes() const {
  std::vector<XmlAttribute> out;
  ComPtr<IXMLDOMNamedNodeMap> map;
  long count = 0;
  if (!impl_ || impl_->node->get_attributes(map.Put()) != S_OK || !map || FAILED(map->get_length(&count)))
    return out;
  for (long i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> attribute;
    Bstr name;
    Variant value;
    if (map->get_item(i, attribute.Put()) != S_OK || !attribute) continue;
    if (FAILED(attribute->get_nodeName(name.Put()))) continue;
    if (FAILED(attribute->get_nodeValue(&value.Get()))) continue;
    if (value.Get().vt != VT_BSTR && FAILED(::VariantChangeType(&value.Get(), &value.Get(), 0, VT_BSTR))) continue;
    out.push_back({ToAnsi(name.Get()), ToAnsi(value.Get().bstrVal)});
  }
  return out;
}

XmlDocument::XmlDocument() = default;
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

void XmlDocument::Load(const std::string& bytes) {
  // A fresh parser: elements handed out earlier keep the old document.
  Clear();
  auto fresh = std::make_shared<Impl>();
  if (!fresh->com.Usable()) throw std::runtime_error("COM is not available on this thread");
  fresh->doc = CreateParser();

  Variant source;
  SAFEARRAY* array = ::SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
  if (!array) throw std::bad_alloc();
  source.Get().vt = VT_ARRAY | VT_UI1;
  source.Get().parray = array;  // freed with the variant
  if (!bytes.empty()) {
    void* data = nullptr;
    Check(::SafeArrayAccessData(array, &data), "Cannot pass the document to the XML parser");
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(data));
    ::SafeArrayUnaccessData(array);
  }

  VARIANT_BOOL loaded = VARIANT_FALSE;
  const HRESULT hr = fresh->doc->load(source.Get(), &loaded);
  if (hr != S_OK || loaded != VARIANT_TRUE) {
    if (FAILED(hr) && hr != E_FAIL) Fail("The XML parser failed", hr);
    throw EXmlParseError(ParseErrorReason(fresh->doc.Get()));
  }
  impl_ = std::move(fresh);
}

void XmlDocument::Clear() { impl_.reset(); }

XmlElement XmlDocument::DocumentElement() const {
  // A well-formed document has exactly one element child, which the DOM names directly; walking
  // the document's children would have to pass its document type node.
  if (!impl_ || !impl_->doc) return XmlElement{};
  ComPtr<IXMLDOMElement> root;
  if (impl_->doc->get_documentElement(root.Put()) != S_OK || !root) return XmlElement{};
  ComPtr<IXMLDOMNode> node;
  if (FAILED(root->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(node.Put())))) return XmlElement{};
  return MakeElement(impl_, std::move(node));
}

}  // namespace platform
