// The player control in a child window of a form; its Movie property is set late-bound.
#include <windows.h>
#include <oleauto.h>

#include "platform/Flash.h"
#include "platform/win32/ComPtr.h"
#include "platform/win32/OleControlHost.h"
#include "platform/win32/Win32Variant.h"

namespace {
// The class id that ControlHost creates as the player control.
const CLSID kClsidShockwaveFlash = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// The dispatch id that SetMovie invokes as a property put.
constexpr DISPID kDispidMovie = 102;
}  // namespace

namespace platform {

// Holds the OLE host, so the control's own header needs no OLE types.
struct TShockwaveFlash::Impl {
  std::unique_ptr<ole::ControlHost> host;
};

// The container is created and attached as this control's window first, then the host is built
// inside it and registered with the container so that its size messages reach the host.
TShockwaveFlash::TShockwaveFlash(TForm& parent) : TControl(parent, TAlign::alClient) {
  const ::HWND container = ole::CreateContainer(reinterpret_cast<::HWND>(parent.Handle()));
  Attach(reinterpret_cast<HWND>(container));
  impl_ = std::make_unique<Impl>();
  impl_->host = std::make_unique<ole::ControlHost>(container, kClsidShockwaveFlash);
  ole::AttachHost(container, impl_->host.get());
  // Fits the control to the container's current client area once the host exists.
  impl_->host->Resize();
}

// The host is detached from the container before it is destroyed, so the container's window
// procedure no longer finds a pointer to it.
TShockwaveFlash::~TShockwaveFlash() {
  if (Handle() != 0) ole::AttachHost(reinterpret_cast<::HWND>(Handle()), nullptr);
  if (impl_) impl_->host.reset();
}

void TShockwaveFlash::SetMovie(const std::u16string& path) {
  ole::ComPtr<IDispatch> dispatch;
  // A failing HRESULT from the query or the call goes to OleCheck.
  OleCheck(impl_->host->Object()->QueryInterface(IID_IDispatch, dispatch.PutVoid()));
  const win32::Bstr value(path);
  // The variant only points at value's string, which lives until the function returns, after
  // Invoke.
  VARIANTARG argument;
  ::VariantInit(&argument);
  V_VT(&argument) = VT_BSTR;
  V_BSTR(&argument) = value.Get();
  // A property put must name its single argument DISPID_PROPERTYPUT: one argument, one named
  // argument.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&argument, &named, 1, 1};
  OleCheck(dispatch->Invoke(kDispidMovie, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                            &params, nullptr, nullptr, nullptr));
}

}  // namespace platform
