// The user-interface framework: forms with their events, the modal run, controls, the timer,
// message boxes and the default report of errors that escape a handler.
//
// Every handler that the framework calls (FormCreate, FormShow, FormDeactivate, FormDestroy,
// HandleMessage, WantChildKey, timer ticks) may throw: the framework catches the exception,
// shows its text in a message box (ReportException) and carries on.
#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/Types.h"
#include "platform/Windows.h"

namespace platform {

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Message box flags and answers.
#ifndef MB_OK
constexpr UINT MB_OK = 0x00000000;
#endif
#ifndef MB_ICONERROR
constexpr UINT MB_ICONERROR = 0x00000010;
#endif
#ifndef MB_ICONINFORMATION
constexpr UINT MB_ICONINFORMATION = 0x00000040;
#endif
#ifndef IDOK
constexpr int IDOK = 1;
#endif

// --- Message boxes ------------------------------------------------------------------------------
// The framework's information dialog with one OK button: caption "Information",
// MB_OK | MB_ICONINFORMATION. Returns when the user has answered it.
void ShowInformation(const std::string& text);
// A plain message box with the text and an OK button; its caption is the application title.
void ShowMessage(const std::string& text);
// The default error report: the message text in a box with the application title as caption
// and MB_OK | MB_ICONERROR.
void ReportException(const std::exception& error);
// Reports the exception being handled (call inside a catch block); "Unknown error." for an
// exception that is not a std::exception.
void ReportCurrentException();

// Runs a handler and sends whatever it throws to the default error report.
template <class F>
void RunHandler(F&& handler) noexcept {
  try {
    std::forward<F>(handler)();
  } catch (...) {
    ReportCurrentException();
  }
}

// --- Forms --------------------------------------------------------------------------------------
enum class TBorderStyle {
  bsSizeable,  // resizable frame
  bsSingle,    // fixed frame that can't be resized
};

enum class TPosition {
  poDesigned,      // Left/Top/Width/Height as designed
  poScreenCenter,  // centred on the screen the first time it is shown
};

// What a form's design gives before its creation handler runs.
struct TFormDesign {
  std::u16string Caption;
  int Left = 0;
  int Top = 0;
  int Width = 0;  // outer size; replaced by ClientWidth/ClientHeight when those are set
  int Height = 0;
  int ClientWidth = 0;
  int ClientHeight = 0;
  TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
  bool SystemMenu = true;
  bool MinimizeBox = true;
  bool MaximizeBox = true;
  TPosition Position = TPosition::poDesigned;
  // Background colour (a COLORREF, 0x00BBGGRR); none: the system's button face.
  std::optional<std::uint32_t> Color{};
  // The form's font, which its controls take unless they have their own; empty name: the
  // system's dialog font. Height in pixels, negative for the character height (as LOGFONT).
  std::u16string FontName{};
  int FontHeight = 0;
};

class TControl;
class TForm;

// Owner of a form: freeing runs FormDestroy (also when the form was never shown), then destroys
// the window and the object.
struct FormDeleter {
  void operator()(TForm* form) const noexcept;
};
template <class T>
using FormPtr = std::unique_ptr<T, FormDeleter>;

// A top-level window owned by the hidden application window (which carries the task-bar button).
// The window exists from construction on, hidden; derive from TForm, construct the controls as
// members, and create instances with CreateForm so that FormCreate runs once the object is whole.
class TForm {
public:
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm();

  HWND Handle() const { return handle_; }

  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);

  // Outer bounds in screen coordinates.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientSize(int width, int height);

  bool Visible() const;
  // Shows the form without a loop of its own (FormShow runs when it becomes visible).
  void Show();
  void Hide();
  // Shows the form and runs the thread's message loop until the form is closed; returns the
  // modal result (mrCancel when closed). Other windows of the thread are disabled meanwhile.
  int ShowModal();
  // As the close button: a modal form ends its run with mrCancel; a modeless form is hidden.
  void Close();
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int result) { modalResult_ = result; }

  // Handlers. The defaults do nothing.
  // Runs once, inside CreateForm, before anything is shown.
  virtual void FormCreate() {}
  // Runs each time the form becomes visible, before it appears.
  virtual void FormShow() {}
  // Runs when the form loses activation to another window.
  virtual void FormDeactivate() {}
  // Runs when the form is freed, whether or not it was ever shown.
  virtual void FormDestroy() {}
  // The keyboard hook: called for every message WM_KEYFIRST..0x108 delivered to the form's
  // window or to one of its own controls (child: the window it was sent to), before the
  // control handles it. true swallows the message.
  virtual bool WantChildKey(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
  // The message hook: sees every message sent or posted to the form's window, before the
  // framework's handling. Return true with result set when handled; false passes the message on
  // to the standard handling (move, size, minimise, close...).
  virtual bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

protected:
  explicit TForm(const TFormDesign& design);

private:
  friend struct FormDeleter;
  friend class TControl;
  template <class T, class... Args>
  friend FormPtr<T> CreateForm(Args&&... args);
  void RunCreate();
  void RunDestroy() noexcept;

public:
  // Framework internals (the platform's implementations use them).
  struct State;
  State& GetState() const { return *state_; }
  const std::vector<TControl*>& Controls() const { return controls_; }
  bool Live() const { return live_; }

private:
  HWND handle_ = 0;
  int modalResult_ = mrNone;
  bool live_ = false;  // between creation and destruction: handlers may be called
  std::unique_ptr<State> state_;
  std::vector<TControl*> controls_;
};

// Creates a form: constructs T (the window is made hidden), then runs its FormCreate
// (an exception from it goes to the default error report).
template <class T, class... Args>
FormPtr<T> CreateForm(Args&&... args) {
  static_assert(std::is_base_of_v<TForm, T>);
  FormPtr<T> form(std::make_unique<T>(std::forward<Args>(args)...).release());
  form->RunCreate();
  return form;
}

// --- Controls -----------------------------------------------------------------------------------
enum class TAlign {
  alNone,
  alClient,  // fills the parent's client area and follows its size
};

// A child window of a form. Construct controls as members of the form (after the form's base is
// built); they are destroyed with it. Coordinates are relative to the form's client area.
class TControl {
public:
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  HWND Handle() const { return handle_; }
  TForm& Parent() const { return parent_; }
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  bool Visible() const;
  void SetVisible(bool visible);

protected:
  explicit TControl(TForm& parent, TAlign align = TAlign::alNone);
  // Called by the derived control once its window exists.
  void Attach(HWND handle);
  // Resizes an aligned control to its parent's client area.
  void Realign();

private:
  friend class TForm;
  TForm& parent_;
  HWND handle_ = 0;
  TAlign align_;
};

// One-line edit box.
class TEdit : public TControl {
public:
  TEdit(TForm& parent, int left, int top, int width, int height, const std::u16string& text);
  ~TEdit() override;
  std::u16string Text() const;
  void SetText(const std::u16string& text);
};

// Calls OnTimer every Interval milliseconds while enabled (from the thread's message loop).
class TTimer {
public:
  TTimer(TForm& owner, UINT interval, std::function<void()> onTimer);
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  ~TTimer();

  UINT Interval() const { return interval_; }
  void SetInterval(UINT interval);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TForm& Owner() const { return owner_; }
  // Runs the handler once, with the default error report (the platforms' ticks come here).
  void Tick();

private:
  void Update();
  TForm& owner_;
  UINT interval_;
  bool enabled_ = false;
  std::uintptr_t id_ = 0;
  std::function<void()> onTimer_;
};

}  // namespace platform
