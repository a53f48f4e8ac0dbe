// Child controls and the timer on Windows.
#include <windows.h>

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/Controls.h"
#include "platform/Ui.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32UiInternal.h"

namespace {

// Thread timers by their id; the tick comes through whichever message loop runs.
std::map<UINT_PTR, platform::TTimer*>& LiveTimers() {
  // One map per process, keyed by the id SetTimer picks; Update and the destructor add and remove
  // entries.
  static std::map<UINT_PTR, platform::TTimer*> timers;
  return timers;
}

void CALLBACK TimerProc(::HWND, UINT, UINT_PTR id, ::DWORD) {
  const auto it = LiveTimers().find(id);
  // An id with no entry, such as one whose timer was already killed, is ignored.
  if (it != LiveTimers().end()) it->second->Tick();
}

using platform::HWND;
using platform::RunHandler;
using platform::TControl;
using platform::TForm;
namespace win32 = platform::win32;

::HWND W(HWND window) { return reinterpret_cast<::HWND>(window); }

// Subclassed control windows: the keyboard hook of the control's form runs before the control's
// own window procedure sees a key.
struct Subclass {
  // The control whose form gets the first look at each key.
  TControl* control;
  // The window procedure that was in place before ControlProc; every message ends up there.
  WNDPROC previous;
};
// Maps each subclassed window to its control; Attach adds an entry and WM_NCDESTROY removes it.
std::map<::HWND, Subclass>& Subclasses() {
  static std::map<::HWND, Subclass> subclasses;
  return subclasses;
}

LRESULT CALLBACK ControlProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto it = Subclasses().find(window);
  // A window with no entry, for example after its WM_NCDESTROY, gets only default handling.
  if (it == Subclasses().end()) return ::DefWindowProcW(window, message, wParam, lParam);
  // Copied by value because the erase below would otherwise leave this code reading a removed
  // entry before CallWindowProcW.
  const Subclass subclass = it->second;
  if (win32::IsKeyMessage(message)) {
    TForm& form = subclass.control->Parent();
    if (form.Live()) {
      bool swallowed = false;
      RunHandler([&] {
        swallowed = form.WantChildKey(reinterpret_cast<HWND>(window), message, wParam,
                                      static_cast<platform::LPARAM>(lParam));
      });
      // A key the form's hook takes never reaches the control's own procedure.
      if (swallowed) return 0;
      // A key down that ClickDialogButton acts on for the form is also consumed.
      if (message == WM_KEYDOWN && platform::ClickDialogButton(form, wParam)) return 0;
    }
  }
  // WM_NCDESTROY is the window's last message, so the original procedure is put back and the entry
  // dropped before passing it on.
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass.previous));
    Subclasses().erase(window);
  }
  return ::CallWindowProcW(subclass.previous, window, message, wParam, lParam);
}

::RECT BoundsInParent(HWND control) {
  ::RECT r{};
  // GetWindowRect gives screen coordinates; MapWindowPoints treats the RECT as two points and
  // turns both into the parent's client coordinates. For example, a control at screen
  // (300,200)-(400,230) in a parent whose client origin is at screen (250,150) gives
  // (50,50)-(150,80).
  const ::HWND window = W(control);
  ::GetWindowRect(window, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

namespace platform {

// --- Controls -------------------------------------------------------------------------------------
TControl::TControl(TForm& parent, TAlign align) : parent_(parent), align_(align) {
  // Each control registers itself with its form at construction, so the form's list holds every
  // live control.
  parent_.controls_.push_back(this);
}

TControl::~TControl() {
  auto& controls = parent_.controls_;
  // Erase-remove drops every entry for this control.
  controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
  // DestroyWindow sends WM_NCDESTROY, which undoes the subclassing in ControlProc.
  if (handle_ != 0) ::DestroyWindow(W(handle_));
}

void TControl::Attach(HWND handle) {
  handle_ = handle;
  const ::HWND window = W(handle);
  // SetWindowLongPtrW returns the procedure it replaces, which ControlProc forwards to.
  const auto previous = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
  Subclasses()[window] = Subclass{this, previous};
  // An alClient control is sized to its form as soon as it has a window.
  Realign();
}

void TControl::Realign() {
  // Only alClient controls with a window are resized; others keep their own bounds.
  if (align_ != TAlign::alClient || handle_ == 0) return;
  ::RECT client{};
  ::GetClientRect(W(parent_.Handle()), &client);
  // GetClientRect's left and top are 0, so right and bottom are the size: an 800x600 client area
  // gives SetBounds(0, 0, 800, 600).
  SetBounds(0, 0, client.right, client.bottom);
}

int TControl::Left() const { return BoundsInParent(handle_).left; }
int TControl::Top() const { return BoundsInParent(handle_).top; }
int TControl::Width() const {
  const ::RECT r = BoundsInParent(handle_);
  // With the example above, Width is 150 - 50 = 100.
  return r.right - r.left;
}
int TControl::Height() const {
  const ::RECT r = BoundsInParent(handle_);
  return r.bottom - r.top;
}

// Moves and sizes without changing the z-order or activating the control.
void TControl::SetBounds(int left, int top, int width, int height) {
  ::SetWindowPos(W(handle_), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::SetAlign(TAlign align) {
  align_ = align;
  Realign();
}

bool TControl::Visible() const {
  // Reads the control's own WS_VISIBLE style, which stays set even while a hidden parent keeps it
  // off screen.
  return (::GetWindowLongW(W(handle_), GWL_STYLE) & WS_VISIBLE) != 0;
}

void TControl::SetVisible(bool visible) { ::ShowWindow(W(handle_), visible ? SW_SHOW : SW_HIDE); }

// --- Edit box -------------------------------------------------------------------------------------
TEdit::TEdit(TForm& parent, int left, int top, int width, int height, const std::u16string& text)
    : TControl(parent) {
  const ::HWND window = ::CreateWindowExW(
      WS_EX_CLIENTEDGE, L"EDIT", win32::ToW(text).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, left, top, width, height,
      W(parent.Handle()), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // The system error code goes with the exception.
  if (!window) throw EOSError("Cannot create the edit box", ::GetLastError());
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
  // Attach subclasses the edit box, so its keys go through the form's hook first.
  Attach(reinterpret_cast<HWND>(window));
}

TEdit::~TEdit() = default;

std::u16string TEdit::Text() const { return win32::WindowText(W(Handle())); }

void TEdit::SetText(const std::u16string& text) {
  ::SetWindowTextW(W(Handle()), win32::ToW(text).c_str());
}

std::u16string win32::WindowText(::HWND window) {
  // The buffer has room for the terminating null; the result is cut to the count GetWindowTextW
  // returns, and zero or less gives empty text. For "abc": length 3, buffer 4, n 3, text "abc".
  const int length = ::GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int n = ::GetWindowTextW(window, text.data(), length + 1);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return win32::FromW(text);
}

// --- Timer ----------------------------------------------------------------------------------------
TTimer::TTimer(TForm& owner, UINT interval, std::function<void()> onTimer)
    : owner_(owner), interval_(interval), onTimer_(std::move(onTimer)) {}

TTimer::~TTimer() {
  // An id of 0 means no timer is running.
  if (id_ != 0) {
    ::KillTimer(nullptr, id_);
    // Removing the entry keeps a tick already queued from reaching this destroyed timer.
    LiveTimers().erase(id_);
  }
}

void TTimer::SetInterval(UINT interval) {
  interval_ = interval;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Update();
}

void TTimer::Update() {
  // Every change kills the running timer first and starts a new one, so interval changes take
  // effect at once.
  if (id_ != 0) {
    ::KillTimer(nullptr, id_);
    LiveTimers().erase(id_);
    id_ = 0;
  }
  // A disabled timer, a zero interval or an empty handler leaves no timer running.
  if (!enabled_ || interval_ == 0 || !onTimer_) return;
  // A thread timer with no window: the system picks the id, and TimerProc finds this object
  // through LiveTimers.
  id_ = ::SetTimer(nullptr, 0, interval_, &TimerProc);
  if (id_ == 0) throw std::runtime_error("Not enough timers available");
  LiveTimers()[id_] = this;
}

}  // namespace platform
