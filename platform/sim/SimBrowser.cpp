// Simulated WebBrowser control, scripted page and automation values.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <variant>

#include "platform/Browser.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimText.h"
#include "platform/sim/SimWindowsInternal.h"

namespace {

using platform::EOleError;
using platform::EVariantError;
using platform::HRESULT;
using platform::Variant;

constexpr HRESULT kUnknownName = static_cast<HRESULT>(0x80020006);  // DISP_E_UNKNOWNNAME

// An automation object of the simulated page.
struct SimObject {
  virtual ~SimObject() = default;
  // Returns the member's value or raises EOleError; the objects keep no state of their own and
  // read the shared page.
  virtual Variant Read(const std::u16string& name) = 0;
};

// All that the simulated page knows lives in this one global, so every browser, document and
// window object sees the same state; a fail field of 0 means the operation succeeds, any other
// value is the HRESULT it raises.
struct Page {
  sim::PageDocumentKind kind = sim::PageDocumentKind::None;
  std::map<std::u16string, Variant> variables;
  std::map<std::u16string, std::function<void(const std::u16string&)>> functions;
  std::vector<sim::ScriptCall> log;
  HRESULT failDocument = 0;
  HRESULT failParentWindow = 0;
  HRESULT failNavigate = 0;
  HRESULT failCreation = 0;
  // Addresses passed to Navigate, in call order; a failing call adds none.
  std::vector<std::u16string> navigations;
  // Browsers constructed and not yet destroyed; a constructor that throws is never counted.
  int liveBrowsers = 0;
};
Page page;

// Runs from sim::Reset through the hook below, bringing every field back to its default: no
// document, no variables or functions, an empty log and no failures.
void ResetPage() { page = Page{}; }
sim::ResetHook hook(&ResetPage);

// Raises the HRESULT with the text OleErrorMessage gives for it.
[[noreturn]] void Fail(HRESULT result) {
  throw EOleError(platform::OleErrorMessage(result), result);
}

// Only ASCII letters, digits, underscore and dollar make up a function name; any other character
// ends it.
bool IsNameChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c == u'$';
}

// Runs a statement of the page: a call of a page function runs its handler; a call of a
// function the page lacks fails; anything else succeeds.
HRESULT RunStatement(const std::u16string& code, const std::u16string& language) {
  // Every statement is logged, blank and failing ones included, before it is examined.
  page.log.push_back({code, language});
  std::size_t start = code.find_first_not_of(u" \t\r\n");
  if (start == std::u16string::npos) return 0;
  std::size_t end = start;
  while (end < code.size() && IsNameChar(code[end])) ++end;
  const std::size_t paren = code.find_first_not_of(u" \t", end);
  // Example: "  show (1)" reads the name show and finds '(' after the blank, so it is a call; "x =
  // 1" finds '=' and "a.b()" finds '.', so both succeed without running anything.
  if (end == start || paren == std::u16string::npos || code[paren] != u'(') return 0;  // not a call
  const auto it = page.functions.find(code.substr(start, end - start));
  if (it == page.functions.end()) return kUnknownName;
  // A name defined with an empty handler still counts as defined, so its call succeeds and does
  // nothing.
  if (it->second) {
    auto handler = it->second;  // the handler may redefine functions
    handler(code);
  }
  return 0;
}

struct WindowObject : SimObject {
  // Page variables win over page functions of the same name; reading a function's name runs it as
  // a call, logged as "name()" with an empty language, and reads Empty. Names that are neither
  // raise DISP_E_UNKNOWNNAME.
  Variant Read(const std::u16string& name) override {
    if (const auto it = page.variables.find(name); it != page.variables.end()) return it->second;
    if (page.functions.count(name)) {
      RunStatement(name + u"()", u"");
      return Variant();
    }
    Fail(kUnknownName);
  }
};

struct DocumentObject : SimObject {
  Variant Read(const std::u16string& name) override;
};

// Converts text as VarI4FromStr does for plain numbers: blanks around, a sign, digits and an
// optional fraction (rounded half to even).
bool ParseNumber(const std::u16string& text, double& value) {
  // Any character above 127 makes the text not a number.
  std::string ascii;
  for (char16_t c : text) {
    if (c > 127) return false;
    ascii.push_back(static_cast<char>(c));
  }
  // Only spaces and tabs are trimmed; text of blanks alone is not a number.
  const auto first = ascii.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const auto last = ascii.find_last_not_of(" \t");
  const std::string core = ascii.substr(first, last - first + 1);
  std::size_t i = 0;
  if (i < core.size() && (core[i] == '+' || core[i] == '-')) ++i;
  bool digits = false;
  while (i < core.size() && std::isdigit(static_cast<unsigned char>(core[i]))) ++i, digits = true;
  if (i < core.size() && core[i] == '.') {
    ++i;
    while (i < core.size() && std::isdigit(static_cast<unsigned char>(core[i]))) ++i, digits = true;
  }
  // At least one digit on either side of the point is needed and nothing may follow it: "+.5"
  // gives 0.5, while ".", "1e3" and "1,5" fail.
  if (!digits || i != core.size()) return false;
  value = std::strtod(core.c_str(), nullptr);
  return true;
}

// Fifteen significant digits, with an exponent for large or tiny values: 2.5 gives "2.5", 1e20
// gives "1E+20".
std::u16string FormatDouble(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  return sim::DecodeAnsi(buffer);
}

}  // namespace

namespace platform {

// Only the field that matches kind carries meaning; the others keep their defaults.
struct Variant::Impl {
  enum class Kind { Empty, Null, Int32, Double, Bool, Text, Object } kind = Kind::Empty;
  std::int32_t i = 0;
  double d = 0;
  bool b = false;
  std::u16string text;
  std::shared_ptr<SimObject> object;

  const char* TypeName() const {
    switch (kind) {
      case Kind::Empty: return "Empty";
      case Kind::Null: return "Null";
      case Kind::Int32: return "Integer";
      case Kind::Double: return "Double";
      case Kind::Bool: return "Boolean";
      case Kind::Text: return "OleStr";
      case Kind::Object: return "Dispatch";
    }
    return "Unknown";
  }
  // TypeName and the target go into the message: ToInt32 of a Null raises "Could not convert
  // variant of type (Null) into type (Integer)".
  [[noreturn]] void CantConvert(const char* target) const {
    throw EVariantError(std::string("Could not convert variant of type (") + TypeName() +
                        ") into type (" + target + ")");
  }
};

namespace {
// Wraps a filled-in Impl; each From factory sets kind and the one matching field.
Variant Make(Variant::Impl impl) { return Variant(std::make_unique<Variant::Impl>(std::move(impl))); }
}  // namespace

Variant::Variant() : impl_(std::make_unique<Impl>()) {}
Variant::Variant(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// A copy gets its own Impl, but the object member is a shared_ptr, so copies of an object variant
// reach the same SimObject.
Variant::Variant(const Variant& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
// A moved-from Variant has no Impl; IsEmpty, ToInt32 and ToText then read it as Empty.
Variant::Variant(Variant&& other) noexcept : impl_(std::move(other.impl_)) {}
Variant& Variant::operator=(const Variant& other) {
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
Variant& Variant::operator=(Variant&& other) noexcept {
  impl_ = std::move(other.impl_);
  return *this;
}
Variant::~Variant() = default;

Variant Variant::FromInt32(std::int32_t value) {
  Impl impl;
  impl.kind = Impl::Kind::Int32;
  impl.i = value;
  return Make(std::move(impl));
}
Variant Variant::FromDouble(double value) {
  Impl impl;
  impl.kind = Impl::Kind::Double;
  impl.d = value;
  return Make(std::move(impl));
}
Variant Variant::FromBool(bool value) {
  Impl impl;
  impl.kind = Impl::Kind::Bool;
  impl.b = value;
  return Make(std::move(impl));
}
Variant Variant::FromText(const std::u16string& value) {
  Impl impl;
  impl.kind = Impl::Kind::Text;
  impl.text = value;
  return Make(std::move(impl));
}
Variant Variant::Null() {
  Impl impl;
  impl.kind = Impl::Kind::Null;
  return Make(std::move(impl));
}

bool Variant::IsEmpty() const { return !impl_ || impl_->kind == Impl::Kind::Empty; }
bool Variant::IsNull() const { return impl_ && impl_->kind == Impl::Kind::Null; }
// An Object kind without an object pointer does not count as an object, so ReadMember on it
// raises.
bool Variant::IsObject() const { return impl_ && impl_->kind == Impl::Kind::Object && impl_->object; }

std::int32_t Variant::ToInt32() const {
  if (!impl_) return 0;
  const Impl& v = *impl_;
  double number = 0;
  switch (v.kind) {
    case Impl::Kind::Empty: return 0;
    case Impl::Kind::Int32: return v.i;
    // True converts to -1, the automation value of true.
    case Impl::Kind::Bool: return v.b ? -1 : 0;
    case Impl::Kind::Double: number = v.d; break;
    case Impl::Kind::Text:
      // Text goes through ParseNumber and then the same rounding as a double: " 2.5 " gives 2,
      // "-3.5" gives -4, "abc" raises.
      if (!ParseNumber(v.text, number)) v.CantConvert("Integer");
      break;
    // Null and Object kinds have no integer value.
    default: v.CantConvert("Integer");
  }
  const double rounded = std::nearbyint(number);  // default rounding: half to even
  // Bounds are checked after rounding: 2147483647.4 rounds down and passes, 2147483647.5 rounds to
  // 2147483648 and raises the overflow error; a NaN fails both comparisons and raises too.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max()))
    throw EVariantError(std::string("Overflow while converting variant of type (") + v.TypeName() +
                        ") into type (Integer)");
  return static_cast<std::int32_t>(rounded);
}

std::u16string Variant::ToText() const {
  if (!impl_) return {};
  const Impl& v = *impl_;
  // Empty gives the empty text; Null and Object raise the conversion error.
  switch (v.kind) {
    case Impl::Kind::Empty: return {};
    case Impl::Kind::Int32: return sim::DecodeAnsi(std::to_string(v.i));
    // Booleans print as their integer values, -1 and 0.
    case Impl::Kind::Bool: return v.b ? u"-1" : u"0";
    case Impl::Kind::Double: return FormatDouble(v.d);
    case Impl::Kind::Text: return v.text;
    default: v.CantConvert("String");
  }
}

Variant Variant::ReadMember(const std::u16string& name) const {
  // Only an object variant has members; any other kind raises EVariantError before a lookup.
  if (!IsObject()) throw EVariantError("Invalid variant operation");
  return impl_->object->Read(name);
}

// --- Page objects ---------------------------------------------------------------------------------
struct PageWindow::Impl {};
// The page objects carry no data: each one reads the global page when used, so a test changing the
// page after a document was fetched changes what that document answers.
struct HtmlDocument::Impl {};
struct PageDocument::Impl {};

namespace {
Variant ObjectVariant(std::shared_ptr<SimObject> object) {
  Variant::Impl impl;
  impl.kind = Variant::Impl::Kind::Object;
  impl.object = std::move(object);
  return Variant(std::make_unique<Variant::Impl>(std::move(impl)));
}
}  // namespace

HRESULT PageWindow::ExecScript(const std::u16string& code, const std::u16string& language) const {
  return RunStatement(code, language);
}

// A fresh WindowObject per read is enough because the page holds all its state.
Variant PageWindow::ReadMember(const std::u16string& name) const { return WindowObject().Read(name); }

std::optional<PageWindow> HtmlDocument::ParentWindow() const {
  // A set failure wins over the page kind; a NoWindow page gives no window here, while the
  // document's parentWindow member reads Null instead.
  if (page.failParentWindow != 0) Fail(page.failParentWindow);
  if (page.kind == sim::PageDocumentKind::NoWindow) return std::nullopt;
  return PageWindow(std::make_shared<PageWindow::Impl>());
}

HtmlDocument PageDocument::QueryHtmlDocument2() const {
  // A NotHtml document fails the cast as a query for an unsupported interface would.
  if (page.kind == sim::PageDocumentKind::NotHtml) throw EIntfCastError();
  return HtmlDocument(std::make_shared<HtmlDocument::Impl>());
}

Variant PageDocument::ReadMember(const std::u16string& name) const {
  return DocumentObject().Read(name);
}

// The document as an object variant, whose parentWindow member leads to the page's window object.
Variant PageDocument::AsVariant() const { return ObjectVariant(std::make_shared<DocumentObject>()); }

void OleCheck(HRESULT result) {
  // Only failure codes, which are negative, raise; success codes above zero such as S_FALSE pass.
  if (result < 0) Fail(result);
}

std::string OleErrorMessage(HRESULT result) {
  switch (static_cast<std::uint32_t>(result)) {
    case 0x80004001: return "Not implemented.";
    case 0x80004002: return "No such interface supported.";
    case 0x80004005: return "Unspecified error.";
    case 0x80070005: return "Access is denied.";
    case 0x80070057: return "The parameter is incorrect.";
    case 0x80020005: return "Type mismatch.";
    case 0x80020006: return "Unknown name.";
    case 0x8002000A: return "Out of present range.";
    case 0x80020101: return "Could not complete the operation due to error 80020101.";
    default: break;
  }
  // Codes without fixed text print as eight upper-case hex digits: 0x80041234 gives "OLE error
  // 80041234".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "OLE error %08X", static_cast<unsigned>(result));
  return buffer;
}

// --- The control ----------------------------------------------------------------------------------
struct TWebBrowser::Impl {};

TWebBrowser::TWebBrowser(TForm& parent) : TControl(parent, TAlign::alClient) {
  // A set creation failure throws before any window is made, so neither the window list nor the
  // live count changes.
  if (page.failCreation != 0) Fail(page.failCreation);
  sim::WindowRecord record;
  record.className = "TWebBrowser";
  record.visible = true;
  // The control shows up in the simulated window list as a visible window of class TWebBrowser.
  Attach(sim::detail::NewWindow(record));
  impl_ = std::make_unique<Impl>();
  ++page.liveBrowsers;
}

TWebBrowser::~TWebBrowser() {
  // Decrements only when impl_ is set, matching the count taken at the end of construction.
  if (impl_) --page.liveBrowsers;
}

void TWebBrowser::Navigate(const std::u16string& url) {
  // A failing navigation throws and records no address.
  if (page.failNavigate != 0) Fail(page.failNavigate);
  page.navigations.push_back(url);
}

std::optional<PageDocument> TWebBrowser::Document() const {
  // The read failure is checked before the kind, so it raises even when the page has no document.
  if (page.failDocument != 0) Fail(page.failDocument);
  if (page.kind == sim::PageDocumentKind::None) return std::nullopt;
  return PageDocument(std::make_shared<PageDocument::Impl>());
}

}  // namespace platform

namespace {
Variant DocumentObject::Read(const std::u16string& name) {
  // The document's only member is parentWindow, and a NotHtml page lacks even that: every other
  // read raises DISP_E_UNKNOWNNAME.
  if (name == u"parentWindow" && page.kind != sim::PageDocumentKind::NotHtml) {
    if (page.kind == sim::PageDocumentKind::NoWindow) return Variant::Null();
    return platform::ObjectVariant(std::make_shared<WindowObject>());
  }
  Fail(kUnknownName);
}
}  // namespace

namespace sim {

void SetPageDocument(PageDocumentKind kind) { page.kind = kind; }
void SetPageVariable(const std::u16string& name, const platform::Variant& value) {
  // Replaces any variable of the same name; WindowObject reads it before a function of that name.
  page.variables.insert_or_assign(name, value);
}
void RemovePageVariable(const std::u16string& name) { page.variables.erase(name); }
void DefinePageFunction(const std::u16string& name,
                        std::function<void(const std::u16string&)> handler) {
  // Redefining replaces the handler; a null handler makes the name callable with no effect.
  page.functions[name] = std::move(handler);
}
// Returns a copy, so later statements don't change a log already taken.
std::vector<ScriptCall> ScriptLog() { return page.log; }
// Each failure setter takes 0 to make its operation succeed again.
void FailDocumentRead(platform::HRESULT result) { page.failDocument = result; }
void FailParentWindow(platform::HRESULT result) { page.failParentWindow = result; }
void FailNavigate(platform::HRESULT result) { page.failNavigate = result; }
void FailBrowserCreation(platform::HRESULT result) { page.failCreation = result; }
std::vector<std::u16string> Navigations() { return page.navigations; }
int LiveBrowsers() { return page.liveBrowsers; }

}  // namespace sim
