// Automation values and late-bound calls on Windows: the VARIANT inside platform::Variant.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <new>
#include <string>

#include "platform/Browser.h"
#include "platform/win32/Wide.h"

namespace platform {

struct Variant::Impl {
  VARIANT value;
  Impl() { ::VariantInit(&value); }
  ~Impl() { ::VariantClear(&value); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
};

namespace win32 {

// An owned BSTR.
class Bstr {
public:
  explicit Bstr(const std::u16string& text)
      : value_(::SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                   static_cast<UINT>(text.size()))) {
    if (!value_) throw std::bad_alloc();
  }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { ::SysFreeString(value_); }
  BSTR Get() const { return value_; }

private:
  BSTR value_;
};

// A copy of a VARIANT (VariantCopy) as a platform::Variant.
Variant VariantFrom(const VARIANT& value);
// The VARIANT that a platform::Variant holds.
const VARIANT& AsVARIANT(const Variant& value);
// Late-bound read of a member: GetIDsOfNames, then Invoke with DISPATCH_METHOD |
// DISPATCH_PROPERTYGET and no arguments. Raises EOleError on failure.
Variant ReadDispatchMember(IDispatch* object, const std::u16string& name);

}  // namespace win32
}  // namespace platform
