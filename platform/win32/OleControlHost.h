// A minimal OLE container for one ActiveX control, in place in a child window of a form:
// client site, in-place site and in-place frame. The control fills the container window and
// follows its size; its keyboard accelerators are offered keys aimed at its windows.
#pragma once
#include <windows.h>
#include <ole2.h>

#include "platform/win32/ComPtr.h"

namespace ole {

class ControlHost {
public:
  // Creates the control (CoCreateInstance), gives it the site and activates it in place inside
  // the container window. Raises EOleError when a step fails.
  ControlHost(::HWND container, REFCLSID clsid);
  ControlHost(const ControlHost&) = delete;
  ControlHost& operator=(const ControlHost&) = delete;
  // In-place deactivation, Close(OLECLOSE_NOSAVE), SetClientSite(nullptr), release.
  ~ControlHost();

  ::HWND Container() const { return container_; }
  // The control's IUnknown.
  IUnknown* Object() const { return object_.Get(); }
  // The control's size follows the container's client area.
  void Resize();
  // Offers a keyboard message aimed at the control's windows to the control.
  bool TranslateAccelerator(MSG& msg);

  class Site;

private:
  void Teardown() noexcept;

  ::HWND container_;
  ComPtr<IOleObject> object_;
  ComPtr<IOleInPlaceObject> inPlace_;
  ComPtr<IOleClientSite> site_;
  Site* siteImpl_ = nullptr;  // the object site_ holds
};

// A container window for one control: a child of parent filling its client area. Raises EOSError
// when it can't be made.
::HWND CreateContainer(::HWND parent);
// Lets the container resize the host's control with itself (null: no longer).
void AttachHost(::HWND container, ControlHost* host);

// Offers a keyboard message aimed at a hosted control's windows to that control.
bool TranslateHostedAccelerator(MSG& msg);

}  // namespace ole
