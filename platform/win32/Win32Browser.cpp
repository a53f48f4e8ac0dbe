// The WebBrowser control in a child window of a form, and the page's automation objects.
#include <windows.h>
#include <exdisp.h>
#include <mshtml.h>
#include <oleauto.h>

#include <memory>

#include "platform/Browser.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/OleControlHost.h"
#include "platform/win32/Win32Variant.h"

namespace {

using ole::ComPtr;
using platform::win32::Bstr;

// Declared here: not every import library carries them.
const CLSID kClsidWebBrowser = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// The interface identifiers that the queries below ask for; each must match the interface type the
// resulting pointer is stored as.
const IID kIidWebBrowser2 = {0xD30C1661, 0xCDAF, 0x11D0, {0x8A, 0x3E, 0x00, 0xC0, 0x4F, 0xC9, 0xE2, 0x6E}};
const IID kIidHtmlDocument2 = {0x332C4425, 0x26CB, 0x11D0, {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19}};

}  // namespace

namespace platform {

// --- Page objects ---------------------------------------------------------------------------------
struct PageWindow::Impl {
  ComPtr<IHTMLWindow2> window;
};
struct HtmlDocument::Impl {
  ComPtr<IHTMLDocument2> document;
};
struct PageDocument::Impl {
  ComPtr<IDispatch> dispatch;
};

// The script's own result is discarded: the VARIANT is initialised so that VariantClear is valid
// whatever execScript leaves in it, and only the HRESULT reaches the caller.
HRESULT PageWindow::ExecScript(const std::u16string& code, const std::u16string& language) const {
  const Bstr codeText(code);
  const Bstr languageText(language);
  VARIANT result;
  ::VariantInit(&result);
  const HRESULT hr = impl_->window->execScript(codeText.Get(), languageText.Get(), &result);
  ::VariantClear(&result);
  return hr;
}

Variant PageWindow::ReadMember(const std::u16string& name) const {
  return win32::ReadDispatchMember(impl_->window.Get(), name);
}

std::optional<PageWindow> HtmlDocument::ParentWindow() const {
  IHTMLWindow2* raw = nullptr;
  // Attached before the check, so the returned reference is owned and released even if OleCheck
  // does not return.
  const HRESULT hr = impl_->document->get_parentWindow(&raw);
  auto window = ComPtr<IHTMLWindow2>::Attach(raw);
  OleCheck(hr);
  // A success with a null window gives no value rather than a wrapper around null.
  if (!window) return std::nullopt;
  return PageWindow(std::make_shared<PageWindow::Impl>(PageWindow::Impl{std::move(window)}));
}

HtmlDocument PageDocument::QueryHtmlDocument2() const {
  // A null result means the dispatch object does not expose IHTMLDocument2, which is reported as a
  // cast error.
  auto document = impl_->dispatch.As<IHTMLDocument2>(kIidHtmlDocument2);
  if (!document) throw EIntfCastError();
  return HtmlDocument(std::make_shared<HtmlDocument::Impl>(HtmlDocument::Impl{std::move(document)}));
}

Variant PageDocument::ReadMember(const std::u16string& name) const {
  return win32::ReadDispatchMember(impl_->dispatch.Get(), name);
}

Variant PageDocument::AsVariant() const {
  VARIANT value;
  ::VariantInit(&value);
  // The VARIANT only borrows the pointer and is never cleared here, so impl_ keeps the one
  // reference it owns.
  V_VT(&value) = VT_DISPATCH;
  V_DISPATCH(&value) = impl_->dispatch.Get();
  return win32::VariantFrom(value);  // the copy takes its own reference
}

// --- The control ----------------------------------------------------------------------------------
struct TWebBrowser::Impl {
  std::unique_ptr<ole::ControlHost> host;
  ComPtr<IWebBrowser2> browser;
};

TWebBrowser::TWebBrowser(TForm& parent) : TControl(parent, TAlign::alClient) {
  // The container window is made on the form's handle and becomes this control's window before the
  // WebBrowser object is created inside it.
  const ::HWND container = ole::CreateContainer(reinterpret_cast<::HWND>(parent.Handle()));
  Attach(reinterpret_cast<HWND>(container));
  impl_ = std::make_unique<Impl>();
  impl_->host = std::make_unique<ole::ControlHost>(container, kClsidWebBrowser);
  impl_->host->Object()->QueryInterface(kIidWebBrowser2, reinterpret_cast<void**>(impl_->browser.Put()));
  if (!impl_->browser) throw EIntfCastError();
  // The host is attached to the container only once the browser interface is held, so a throw
  // above leaves the container without a host pointer.
  ole::AttachHost(container, impl_->host.get());
  impl_->host->Resize();
}

TWebBrowser::~TWebBrowser() {
  // The container is detached first, then the browser reference is dropped before the host that
  // created it is destroyed.
  if (Handle() != 0) ole::AttachHost(reinterpret_cast<::HWND>(Handle()), nullptr);
  if (impl_) {
    impl_->browser.Reset();
    impl_->host.reset();
  }
}

void TWebBrowser::Navigate(const std::u16string& url) {
  const Bstr address(url);
  VARIANT empty;
  ::VariantInit(&empty);
  // One empty VARIANT stands for all four optional arguments: flags, target frame, post data and
  // headers.
  OleCheck(impl_->browser->Navigate(address.Get(), &empty, &empty, &empty, &empty));
}

std::optional<PageDocument> TWebBrowser::Document() const {
  IDispatch* raw = nullptr;
  const HRESULT hr = impl_->browser->get_Document(&raw);
  auto document = ComPtr<IDispatch>::Attach(raw);
  OleCheck(hr);
  if (!document) return std::nullopt;
  return PageDocument(std::make_shared<PageDocument::Impl>(PageDocument::Impl{std::move(document)}));
}

}  // namespace platform
