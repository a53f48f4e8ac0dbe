// The hosted WebBrowser control and the automation objects of the page it shows.
//
// Everything here is apartment-threaded COM: use it on the user-interface thread only, after
// COM has been initialised for it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/Types.h"
#include "platform/Ui.h"

namespace platform {

// A failing HRESULT from a COM call, with the system's text for it.
class EOleError : public std::runtime_error {
public:
  EOleError(const std::string& message, HRESULT code) : std::runtime_error(message), code_(code) {}
  HRESULT Code() const { return code_; }

private:
  HRESULT code_;
};

// A variant that can't be converted or used as asked ("Could not convert variant of type
// (String) into type (Integer)", "Invalid variant operation").
class EVariantError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An object that lacks a required interface.
class EIntfCastError : public std::runtime_error {
public:
  EIntfCastError() : std::runtime_error("Interface not supported") {}
};

// Raises EOleError for a failing HRESULT (OleCheck); does nothing otherwise.
void OleCheck(HRESULT result);
// The system's text for an HRESULT.
std::string OleErrorMessage(HRESULT result);

// An automation value (VARIANT): owns what it holds.
class Variant {
public:
  Variant();  // empty (VT_EMPTY): an undefined page variable reads as this
  static Variant FromInt32(std::int32_t value);
  static Variant FromDouble(double value);
  static Variant FromBool(bool value);
  static Variant FromText(const std::u16string& value);
  static Variant Null();

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(const Variant& other);
  Variant& operator=(Variant&& other) noexcept;
  ~Variant();

  bool IsEmpty() const;
  bool IsNull() const;
  // Holds an automation object (a non-null IDispatch).
  bool IsObject() const;

  // The standard conversions (VariantChangeType): empty gives 0 / the empty text; a value that
  // can't be converted (null, a text that is not a number) raises EVariantError.
  std::int32_t ToInt32() const;
  std::u16string ToText() const;

  // Late-bound read of a member of the object held (GetIDsOfNames for the name, then Invoke
  // with DISPATCH_METHOD | DISPATCH_PROPERTYGET and no arguments). Raises EVariantError when no
  // object is held and EOleError when the name is unknown or the call fails.
  Variant ReadMember(const std::u16string& name) const;

  struct Impl;
  explicit Variant(std::unique_ptr<Impl> impl);
  Impl& GetImpl() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
};

// The page's window object (IHTMLWindow2).
class PageWindow {
public:
  // IHTMLWindow2::execScript: returns when the statement has run; a script error or an
  // undefined function comes back as a failing HRESULT.
  HRESULT ExecScript(const std::u16string& code, const std::u16string& language) const;
  // Late-bound read of a window member (a page variable), as Variant::ReadMember.
  Variant ReadMember(const std::u16string& name) const;

  struct Impl;
  explicit PageWindow(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  Impl& GetImpl() const { return *impl_; }

private:
  std::shared_ptr<Impl> impl_;
};

// The document as IHTMLDocument2.
class HtmlDocument {
public:
  // get_parentWindow: nothing when the document has no window; a failing HRESULT raises EOleError.
  std::optional<PageWindow> ParentWindow() const;

  struct Impl;
  explicit HtmlDocument(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  Impl& GetImpl() const { return *impl_; }

private:
  std::shared_ptr<Impl> impl_;
};

// The browser's Document property: an automation object.
class PageDocument {
public:
  // QueryInterface for IHTMLDocument2; raises EIntfCastError ("Interface not supported") when the
  // document is not an HTML document.
  HtmlDocument QueryHtmlDocument2() const;
  // Late-bound read of a document member (e.g. "parentWindow"), as Variant::ReadMember.
  Variant ReadMember(const std::u16string& name) const;
  // The document as a variant holding the object.
  Variant AsVariant() const;

  struct Impl;
  explicit PageDocument(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
  Impl& GetImpl() const { return *impl_; }

private:
  std::shared_ptr<Impl> impl_;
};

// The system's WebBrowser control ({8856F961-340A-11D0-A96B-00C04FD705A2}) as a child control of
// a form, filling its client area. Construction raises EOleError when the control can't be
// created. Keys typed in the page go to the control (with its accelerators), not to the form's
// keyboard hook.
class TWebBrowser : public TControl {
public:
  explicit TWebBrowser(TForm& parent);
  ~TWebBrowser() override;

  // IWebBrowser2::Navigate with the flags, target frame, post data and headers empty. Returns at
  // once; the page loads while the message loop runs. A failing HRESULT raises EOleError.
  void Navigate(const std::u16string& url);
  // The Document property (dispatch id 203): nothing before a document exists. A failing read
  // raises EOleError.
  std::optional<PageDocument> Document() const;

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
