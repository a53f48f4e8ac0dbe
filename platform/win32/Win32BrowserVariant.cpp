// Automation values (VARIANT), their standard conversions, late-bound reads and OLE errors.
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <memory>

#include "platform/Browser.h"
#include "platform/win32/Win32Variant.h"

namespace platform {

namespace {

// Maps an automation type to the name used in conversion errors. VT_TYPEMASK strips flags such as
// VT_BYREF and VT_ARRAY, so VT_BYREF|VT_I4 still reports "Integer". Any type not listed reports
// "Unknown".
const char* TypeName(VARTYPE type) {
  switch (type & VT_TYPEMASK) {
    case VT_EMPTY: return "Empty";
    case VT_NULL: return "Null";
    case VT_I2: return "Smallint";
    case VT_I4: return "Integer";
    case VT_R4: return "Single";
    case VT_R8: return "Double";
    case VT_CY: return "Currency";
    case VT_DATE: return "Date";
    case VT_BSTR: return "OleStr";
    case VT_DISPATCH: return "Dispatch";
    case VT_ERROR: return "Error";
    case VT_BOOL: return "Boolean";
    case VT_VARIANT: return "Variant";
    case VT_UNKNOWN: return "Unknown";
    case VT_DECIMAL: return "Decimal";
    case VT_I1: return "ShortInt";
    case VT_UI1: return "Byte";
    case VT_UI2: return "Word";
    case VT_UI4: return "LongWord";
    case VT_I8: return "Int64";
    case VT_UI8: return "UInt64";
    default: return "Unknown";
  }
}

// Picks the message from the HRESULT that VariantChangeType returned. DISP_E_OVERFLOW means the
// value does not fit; for example, a Double of 3e10 converted to Integer gives "Overflow while
// converting variant of type (Double) into type (Integer)". Every other failure gets the generic
// message.
[[noreturn]] void ConversionFailed(const VARIANT& value, const char* target, HRESULT hr) {
  const std::string from = TypeName(V_VT(&value));
  if (hr == DISP_E_OVERFLOW)
    throw EVariantError("Overflow while converting variant of type (" + from + ") into type (" +
                        target + ")");
  throw EVariantError("Could not convert variant of type (" + from + ") into type (" + target +
                      ")");
}

// Wraps a filled Impl in a Variant for the static factories below.
Variant Make(std::unique_ptr<Variant::Impl> impl) { return Variant(std::move(impl)); }

}  // namespace

// --- OLE errors -----------------------------------------------------------------------------------
std::string OleErrorMessage(HRESULT result) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER, FormatMessageA writes a LocalAlloc'd pointer into text
  // rather than filling a buffer. That is why the address of the pointer is cast, and why
  // LocalFree follows.
  char* text = nullptr;
  const ::DWORD n = ::FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<::DWORD>(result), 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message;
  if (n > 0 && text) message.assign(text, n);
  if (text) ::LocalFree(text);
  // System messages end in "\r\n". The trailing line break and spaces are trimmed so the text can
  // sit inside a longer message.
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n' ||
                              message.back() == ' '))
    message.pop_back();
  // An HRESULT with no system text still gets a readable message. For example, 0x80040200 becomes
  // "OLE error 80040200"; the %08X format pads small codes to eight digits.
  if (message.empty()) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "OLE error %08X", static_cast<unsigned>(result));
    message = buffer;
  }
  return message;
}

void OleCheck(HRESULT result) {
  // FAILED only tests the sign bit, so success codes such as S_FALSE pass without a throw.
  if (FAILED(result)) throw EOleError(OleErrorMessage(result), result);
}

// --- Variant --------------------------------------------------------------------------------------
Variant::Variant() : impl_(std::make_unique<Impl>()) {}
Variant::Variant(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// A moved-from source has no impl_ and gives an empty copy. Otherwise VariantCopy makes a deep
// copy: strings are duplicated and interfaces are AddRef'd.
Variant::Variant(const Variant& other) : impl_(std::make_unique<Impl>()) {
  if (other.impl_) OleCheck(::VariantCopy(&impl_->value, &other.impl_->value));
}

Variant::Variant(Variant&& other) noexcept : impl_(std::move(other.impl_)) {}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    // The copy is built before impl_ is replaced. If VariantCopy throws, *this is left unchanged.
    Variant copy(other);
    impl_ = std::move(copy.impl_);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
  // Leaves other without an impl_. IsEmpty then answers true, and IsNull and IsObject answer
  // false.
  impl_ = std::move(other.impl_);
  return *this;
}

Variant::~Variant() = default;

Variant Variant::FromInt32(std::int32_t value) {
  auto impl = std::make_unique<Impl>();
  V_VT(&impl->value) = VT_I4;
  V_I4(&impl->value) = value;
  return Make(std::move(impl));
}

Variant Variant::FromDouble(double value) {
  auto impl = std::make_unique<Impl>();
  V_VT(&impl->value) = VT_R8;
  V_R8(&impl->value) = value;
  return Make(std::move(impl));
}

Variant Variant::FromBool(bool value) {
  auto impl = std::make_unique<Impl>();
  V_VT(&impl->value) = VT_BOOL;
  // Automation booleans are VARIANT_TRUE (-1) or VARIANT_FALSE (0), not 1 and 0.
  V_BOOL(&impl->value) = value ? VARIANT_TRUE : VARIANT_FALSE;
  return Make(std::move(impl));
}

Variant Variant::FromText(const std::u16string& value) {
  auto impl = std::make_unique<Impl>();
  // The explicit length keeps embedded null characters. A null result only comes from a failed
  // allocation, hence bad_alloc.
  BSTR text = ::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(value.data()),
                                  static_cast<UINT>(value.size()));
  if (!text) throw std::bad_alloc();
  V_VT(&impl->value) = VT_BSTR;
  V_BSTR(&impl->value) = text;
  return Make(std::move(impl));
}

Variant Variant::Null() {
  auto impl = std::make_unique<Impl>();
  V_VT(&impl->value) = VT_NULL;
  return Make(std::move(impl));
}

bool Variant::IsEmpty() const { return !impl_ || V_VT(&impl_->value) == VT_EMPTY; }
bool Variant::IsNull() const { return impl_ && V_VT(&impl_->value) == VT_NULL; }
bool Variant::IsObject() const {
  // A VT_DISPATCH that holds a null pointer does not count as an object, so ReadMember rejects it
  // before any call.
  return impl_ && V_VT(&impl_->value) == VT_DISPATCH && V_DISPATCH(&impl_->value) != nullptr;
}

std::int32_t Variant::ToInt32() const {
  // An empty or moved-from value reads as 0 without a conversion. Other types go through
  // VariantChangeType; for example, the text "42" gives 42, while "abc" throws "Could not convert
  // variant of type (OleStr) into type (Integer)".
  if (IsEmpty()) return 0;
  VARIANT out;
  ::VariantInit(&out);
  const HRESULT hr = ::VariantChangeType(&out, &impl_->value, 0, VT_I4);
  if (FAILED(hr)) ConversionFailed(impl_->value, "Integer", hr);
  const std::int32_t result = V_I4(&out);
  ::VariantClear(&out);
  return result;
}

std::u16string Variant::ToText() const {
  // An empty value reads as empty text.
  if (IsEmpty()) return {};
  VARIANT out;
  ::VariantInit(&out);
  const HRESULT hr = ::VariantChangeType(&out, &impl_->value, 0, VT_BSTR);
  if (FAILED(hr)) ConversionFailed(impl_->value, "String", hr);
  std::u16string text;
  // The length comes from SysStringLen rather than a terminator, so embedded nulls are kept. A
  // null BSTR gives empty text.
  if (V_BSTR(&out))
    text.assign(reinterpret_cast<const char16_t*>(V_BSTR(&out)), ::SysStringLen(V_BSTR(&out)));
  ::VariantClear(&out);
  return text;
}

Variant Variant::ReadMember(const std::u16string& name) const {
  if (!IsObject()) throw EVariantError("Invalid variant operation");
  return win32::ReadDispatchMember(V_DISPATCH(&impl_->value), name);
}

namespace win32 {

Variant VariantFrom(const VARIANT& value) {
  auto impl = std::make_unique<Variant::Impl>();
  // VariantCopy takes a non-const source, hence the const_cast. The caller keeps ownership of its
  // own VARIANT.
  OleCheck(::VariantCopy(&impl->value, const_cast<VARIANT*>(&value)));
  return Variant(std::move(impl));
}

// The reference points into the Variant's own storage and is only usable while that Variant holds
// it.
const VARIANT& AsVARIANT(const Variant& value) { return value.GetImpl().value; }

// The member is looked up in two steps. GetIDsOfNames turns the name into a DISPID, which fails
// with an EOleError when the name is unknown. Invoke is then called with no arguments.
Variant ReadDispatchMember(IDispatch* object, const std::u16string& name) {
  if (!object) throw EVariantError("Invalid variant operation");
  std::wstring wide = ToW(name);
  LPOLESTR names[] = {wide.data()};
  DISPID id = 0;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  OleCheck(hr);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  auto impl = std::make_unique<Variant::Impl>();
  EXCEPINFO exception{};
  UINT argumentError = 0;
  // Passing both DISPATCH_METHOD and DISPATCH_PROPERTYGET lets either a property or a
  // parameterless method answer.
  hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      &none, &impl->value, &exception, &argumentError);
  if (hr == DISP_E_EXCEPTION) {
    // The object's own description of the error, when it gives one.
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    std::string message;
    if (exception.bstrDescription) {
      // With a length of -1, the returned count includes the terminator. So n > 1 means at least
      // one character, and the final resize drops the terminator.
      const int n = ::WideCharToMultiByte(CP_ACP, 0, exception.bstrDescription, -1, nullptr, 0,
                                          nullptr, nullptr);
      if (n > 1) {
        message.resize(static_cast<std::size_t>(n));
        ::WideCharToMultiByte(CP_ACP, 0, exception.bstrDescription, -1, message.data(), n,
                              nullptr, nullptr);
        message.resize(static_cast<std::size_t>(n - 1));
      }
    }
    // An object may report its error through wCode and leave scode at zero; in that case the
    // Invoke result is used.
    const HRESULT code = exception.scode != 0 ? exception.scode : hr;
    ::SysFreeString(exception.bstrSource);
    ::SysFreeString(exception.bstrDescription);
    ::SysFreeString(exception.bstrHelpFile);
    throw EOleError(message.empty() ? OleErrorMessage(code) : message, code);
  }
  OleCheck(hr);
  return Variant(std::move(impl));
}

}  // namespace win32
}  // namespace platform
