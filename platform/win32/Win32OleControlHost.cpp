// The OLE container of a hosted ActiveX control.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Browser.h"
#include "platform/win32/OleControlHost.h"
#include "platform/win32/Win32UiInternal.h"

namespace ole {

namespace {
// The hosts whose construction has finished, in creation order; a function-local static, so it
// exists before any host uses it.
std::vector<ControlHost*>& LiveHosts() {
  static std::vector<ControlHost*> hosts;
  return hosts;
}
}  // namespace

// One COM object for the site's three roles; the control holds it while it is its client site.
class ControlHost::Site final : public IOleClientSite,
                                   public IOleInPlaceSite,
                                   public IOleInPlaceFrame {
public:
  // Starts with one reference, the one that ControlHost's site_ takes over through Attach.
  explicit Site(::HWND container) : container_(container) {}

  // The in-place active object that the control announced (SetActiveObject), if any.
  IOleInPlaceActiveObject* ActiveObject() const { return active_.Get(); }
  // Drops the site's references to the control's interfaces, which would otherwise keep the
  // control and the site holding each other.
  void Forget() {
    active_.Reset();
    inPlace_.Reset();
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown always maps to the client-site base so the object keeps one identity; IOleWindow
    // goes through one base because the conversion is ambiguous with two.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
      *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
      *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
      *out = static_cast<IOleInPlaceFrame*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = --references_;
    // The temporary unique_ptr deletes the site on the last release.
    if (left == 0) std::unique_ptr<Site>{this};
    return left;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return S_OK; }
  STDMETHODIMP GetMoniker(::DWORD, ::DWORD, IMoniker** moniker) override {
    if (moniker) *moniker = nullptr;
    // The control gets no moniker and no container: the site stands alone.
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** container) override {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (shared by the in-place site and the frame)
  STDMETHODIMP GetWindow(::HWND* window) override {
    if (!window) return E_POINTER;
    *window = container_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  // Offers the site itself as the frame, with no separate document window, and the container's
  // client area as both position and clip rectangle.
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                LPRECT position, LPRECT clip,
                                LPOLEINPLACEFRAMEINFO info) override {
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame pointer handed out is a new reference that the control must release.
    AddRef();
    *document = nullptr;
    ::GetClientRect(container_, position);
    *clip = *position;
    info->fMDIApp = FALSE;
    // The top-level window that holds the container stands for the frame window.
    info->hwndFrame = ::GetAncestor(container_, GA_ROOT);
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return S_OK; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  // The in-place object is dropped as the control leaves in-place activity, so later size requests
  // are ignored.
  STDMETHODIMP OnInPlaceDeactivate() override {
    inPlace_.Reset();
    return S_OK;
  }
  STDMETHODIMP DiscardUndoState() override { return S_OK; }
  STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
  // Applies the size the control asks for, clipped to the container's client area; before
  // activation or after deactivation the request is accepted and ignored.
  STDMETHODIMP OnPosRectChange(LPCRECT rect) override {
    if (!inPlace_) return S_OK;
    RECT client;
    ::GetClientRect(container_, &client);
    return inPlace_->SetObjectRects(rect, &client);
  }

  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  // No tool space is offered to the control.
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  // A null object clears the active object; TranslateAccelerator then falls back to querying the
  // control.
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
    active_ = ComPtr<IOleInPlaceActiveObject>::Share(object);
    return S_OK;
  }

  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return S_OK; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, ::HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return S_OK; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  // S_FALSE: the frame itself handles no keys.
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  void SetInPlaceObject(ComPtr<IOleInPlaceObject> object) { inPlace_ = std::move(object); }

private:
  ::HWND container_;
  ULONG references_ = 1;
  ComPtr<IOleInPlaceActiveObject> active_;
  ComPtr<IOleInPlaceObject> inPlace_;
};

// Creates the control in process, gives it this host's site, makes it run and activates it in
// place inside the container.
ControlHost::ControlHost(::HWND container, REFCLSID clsid) : container_(container) {
  HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                  object_.PutVoid());
  platform::OleCheck(hr);
  auto site = std::make_unique<Site>(container);
  // The raw pointer reaches the site's own methods, which its COM interfaces do not expose; site_
  // holds the reference.
  siteImpl_ = site.get();
  site_ = ComPtr<IOleClientSite>::Attach(static_cast<IOleClientSite*>(site.release()));
  try {
    ::DWORD misc = 0;
    object_->GetMiscStatus(DVASPECT_CONTENT, &misc);
    // A control that sets OLEMISC_SETCLIENTSITEFIRST wants its site before InitNew; any other gets
    // it afterwards.
    const bool siteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    if (siteFirst) platform::OleCheck(object_->SetClientSite(site_.Get()));
    // InitNew runs only when the control offers IPersistStreamInit.
    if (auto init = object_.As<IPersistStreamInit>(IID_IPersistStreamInit)) init->InitNew();
    if (!siteFirst) platform::OleCheck(object_->SetClientSite(site_.Get()));
    platform::OleCheck(::OleRun(object_.Get()));
    RECT rect;
    ::GetClientRect(container_, &rect);
    platform::OleCheck(object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.Get(), 0, container_, &rect));
    inPlace_ = object_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    // The site needs the in-place object to answer OnPosRectChange.
    siteImpl_->SetInPlaceObject(inPlace_);
    Resize();
  } catch (...) {
    // A constructor that throws runs no destructor, so the parts built so far are released here
    // before the error goes on.
    Teardown();
    throw;
  }
  // Registered only after success, so a failed host never takes part in key translation.
  LiveHosts().push_back(this);
}

ControlHost::~ControlHost() {
  auto& hosts = LiveHosts();
  hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
  Teardown();
}

// Deactivates and closes the control, breaks the references between control and site, and releases
// everything; fields already reset are skipped, so a second call does nothing.
void ControlHost::Teardown() noexcept {
  if (inPlace_) inPlace_->InPlaceDeactivate();
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    // Clearing the client site makes the control release the site.
    object_->SetClientSite(nullptr);
  }
  if (siteImpl_) siteImpl_->Forget();
  inPlace_.Reset();
  object_.Reset();
  // siteImpl_ is cleared before site_ lets go, since that last release may delete the site.
  siteImpl_ = nullptr;
  site_.Reset();
}

// Before activation, or after Teardown, there is no in-place object and nothing to resize.
void ControlHost::Resize() {
  if (!inPlace_) return;
  RECT rect;
  ::GetClientRect(container_, &rect);
  inPlace_->SetObjectRects(&rect, &rect);
}

// Offers a key message to the control; true means the control took it.
bool ControlHost::TranslateAccelerator(MSG& msg) {
  ComPtr<IOleInPlaceActiveObject> active;
  // The object the control announced through SetActiveObject comes first; otherwise the control
  // itself is asked for the interface.
  if (siteImpl_ && siteImpl_->ActiveObject())
    active = ComPtr<IOleInPlaceActiveObject>::Share(siteImpl_->ActiveObject());
  else
    active = object_.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
  return active && active->TranslateAccelerator(&msg) == S_OK;
}

namespace {

constexpr wchar_t kContainerClass[] = L"PwvOleContainer";

// The container window: the control lives in it and follows its size.
LRESULT CALLBACK ContainerProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The host pointer comes from AttachHost; before it or after detaching it is null and all
  // messages get the default handling.
  auto* host = reinterpret_cast<ControlHost*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (host) {
    if (message == WM_SIZE) {
      host->Resize();
      return 0;
    }
    if (message == WM_SETFOCUS) {
      // The focus belongs in the control's own window.
      if (const ::HWND inner = ::GetWindow(window, GW_CHILD)) {
        ::SetFocus(inner);
        return 0;
      }
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

::HWND CreateContainer(::HWND parent) {
  // The window class is registered only once, on the first call.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ContainerProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kContainerClass;
    return ::RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
  ::RECT client{};
  ::GetClientRect(parent, &client);
  // Fills the parent's client area; WS_TABSTOP lets a form's focus search pick the container.
  const ::HWND window = ::CreateWindowExW(
      0, kContainerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP,
      0, 0, client.right, client.bottom, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // The error code is read right after the failure, before other calls can change it.
  if (!window) throw platform::EOSError("Cannot create the control window", ::GetLastError());
  return window;
}

// A null host detaches: ContainerProc then handles nothing itself.
void AttachHost(::HWND container, ControlHost* host) {
  ::SetWindowLongPtrW(container, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
}

// Gives a key message to the host whose container holds the message's window, if any; only the
// first such host is asked.
bool TranslateHostedAccelerator(MSG& msg) {
  // A copy, since a host destroyed while handling a key would change the live list during the
  // loop.
  const auto hosts = LiveHosts();  // a control may go away while it handles the key
  for (auto* host : hosts) {
    // Each host is looked up in the live list again before use, so one destroyed meanwhile is
    // skipped.
    if (std::find(LiveHosts().begin(), LiveHosts().end(), host) == LiveHosts().end()) continue;
    if (msg.hwnd && ::IsChild(host->Container(), msg.hwnd)) return host->TranslateAccelerator(msg);
  }
  return false;
}

}  // namespace ole

// The entry point that the message loop calls through the win32 namespace.
bool platform::win32::TranslateHostedAccelerator(MSG& msg) { return ole::TranslateHostedAccelerator(msg); }
