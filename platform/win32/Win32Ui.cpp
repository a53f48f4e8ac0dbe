// Forms and message boxes on Windows: Unicode top-level windows owned by the application window.
#include <windows.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/Controls.h"
#include "platform/Ui.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32UiInternal.h"

// Per-form data kept out of the header; the font and brush it holds are deleted with it.
struct platform::TForm::State {
  TFormDesign design;
  // The first Show sets it, so screen centring happens only once.
  bool shownOnce = false;
  // The form's own visibility (Show, Hide, the modal run), whatever ShowWindow did to its window.
  bool visible = false;
  // Above zero while ShowModal runs, which makes Close end the run rather than hide.
  int modalDepth = 0;
  ::HWND focus = nullptr;  // the control that had the focus when the form lost the activation
  ::HFONT font = nullptr;    // made for the design's font, or null (the system's)
  ::HBRUSH brush = nullptr;  // made for the design's colour, or null (button face)
  ~State() {
    if (font) ::DeleteObject(font);
    if (brush) ::DeleteObject(brush);
  }
};

namespace {

using platform::HWND;
using platform::RunHandler;
using platform::TAlign;
using platform::TBorderStyle;
using platform::TForm;
using platform::TFormDesign;
namespace win32 = platform::win32;

// The window class of every form.
constexpr wchar_t kFormClass[] = L"PwvForm";

::HWND W(HWND window) { return reinterpret_cast<::HWND>(window); }
// The platform's window handle and the system's are the same value under different types.
HWND H(::HWND window) { return reinterpret_cast<HWND>(window); }

// Declared ahead because the window class needs its address before its definition.
LRESULT CALLBACK FormProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Registers the class once; its icon is resource 1 of the program and its background the button
// face.
void RegisterFormClass() {
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &FormProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hIcon = ::LoadIconW(wc.hInstance, MAKEINTRESOURCEW(1));
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    return ::RegisterClassExW(&wc) != 0;
  }();
  (void)registered;
}

::DWORD StyleOf(const TFormDesign& design) {
  ::DWORD style = WS_CAPTION | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  // Only a sizeable form gets a resizing frame.
  if (design.BorderStyle == TBorderStyle::bsSizeable) style |= WS_THICKFRAME;
  // Minimise and maximise boxes appear only with the system menu; bsSizeable with SystemMenu and
  // MinimizeBox adds WS_THICKFRAME, WS_SYSMENU and WS_MINIMIZEBOX to the base style.
  if (design.SystemMenu) {
    style |= WS_SYSMENU;
    if (design.MinimizeBox) style |= WS_MINIMIZEBOX;
    if (design.MaximizeBox) style |= WS_MAXIMIZEBOX;
  }
  return style;
}

// WS_EX_CONTROLPARENT lets tab and arrow keys move into child windows that hold controls.
constexpr ::DWORD kExStyle = WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;

// Gives the focus back to the control that had it, or to the first control that takes the tab.
void FocusControl(TForm& form, ::HWND window) {
  ::HWND saved = form.GetState().focus;
  // The saved control must still exist and still lie inside this form.
  if (saved && ::IsWindow(saved) && ::IsChild(window, saved)) {
    ::SetFocus(saved);
    return;
  }
  // Controls are tried in the form's order; when none is visible, enabled and a tab stop, the
  // focus stays where it was.
  for (auto* control : form.Controls()) {
    const ::HWND child = W(control->Handle());
    const LONG style = ::GetWindowLongW(child, GWL_STYLE);
    if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && ::IsWindowEnabled(child)) {
      ::SetFocus(child);
      return;
    }
  }
}

// The framework's own handling of a message that the form's hook left alone.
LRESULT StandardHandling(TForm& form, ::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every case that breaks instead of returning also gets the default handling at the end.
  switch (message) {
    case WM_CLOSE:
      // Returning without DefWindowProcW keeps the window from being destroyed: Close hides the
      // form or ends its modal run.
      form.Close();
      return 0;
    case WM_SIZE:
      for (auto* control : form.Controls())
        if (control->Align() == TAlign::alClient) {
          RECT client;
          ::GetClientRect(window, &client);
          control->SetBounds(0, 0, client.right, client.bottom);
        }
      break;
    case WM_ACTIVATE:
      // On deactivation the focused control is remembered, if it lies in this form, for
      // FocusControl to restore.
      if (LOWORD(wParam) == WA_INACTIVE) {
        const ::HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus)) form.GetState().focus = focus;
        if (form.Live()) RunHandler([&form] { form.FormDeactivate(); });
        return 0;
      }
      // A nonzero high word means the form is minimised, and then no control takes the focus;
      // returning 0 keeps the default handling from focusing the form itself.
      if (!HIWORD(wParam)) FocusControl(form, window);
      return 0;
    case WM_SETFOCUS:
      FocusControl(form, window);
      return 0;
    case WM_GETMINMAXINFO:
      // A fixed form keeps its designed size even where it is larger than the screen.
      if (form.GetState().design.BorderStyle == TBorderStyle::bsSingle) {
        // Raises the largest tracking size to at least the current window size and the designed
        // outer size; a limit of 1400 against a designed 1600 gives 1600.
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        ::RECT r{};
        ::GetWindowRect(window, &r);
        const TFormDesign& design = form.GetState().design;
        ::RECT wanted{0, 0, design.ClientWidth, design.ClientHeight};
        ::AdjustWindowRectEx(&wanted, StyleOf(design), FALSE, kExStyle);
        info->ptMaxTrackSize.x = std::max<LONG>({info->ptMaxTrackSize.x, r.right - r.left, wanted.right - wanted.left});
        info->ptMaxTrackSize.y = std::max<LONG>({info->ptMaxTrackSize.y, r.bottom - r.top, wanted.bottom - wanted.top});
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // Returning 1 tells the system the background is erased; without a brush the class brush
      // paints it.
      if (form.GetState().brush) {
        RECT client;
        ::GetClientRect(window, &client);
        ::FillRect(reinterpret_cast<::HDC>(wParam), &client, form.GetState().brush);
        return 1;
      }
      break;
    case WM_COMMAND:
      // A button click arrives with the button's window in lParam; the matching control that is a
      // TButton handles it.
      if (HIWORD(wParam) == BN_CLICKED && lParam != 0)
        for (auto* control : form.Controls())
          if (control->Handle() == H(reinterpret_cast<::HWND>(lParam)))
            if (auto* button = dynamic_cast<platform::TButton*>(control)) {
              button->Click();
              return 0;
            }
      break;
    case WM_KEYDOWN:
      // A key that ClickDialogButton turns into a button click is consumed.
      if (form.Live() && platform::ClickDialogButton(form, wParam)) return 0;
      break;
    case WM_SYSCOMMAND:
      // Minimising a form minimises the program: the application window takes the task-bar
      // button down and hides the forms it owns; restoring it shows them again.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        ::ShowWindow(win32::ApplicationWindow(), SW_MINIMIZE);
        return 0;
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// The form passed to CreateWindowExW arrives with WM_NCCREATE and is kept in the window's user
// data; messages before it find no form and go to DefWindowProcW.
LRESULT CALLBACK FormProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return ::DefWindowProcW(window, message, wParam, lParam);
  if (form->Live()) {
    // Key messages go first to the form's WantChildKey; a true result consumes them.
    if (win32::IsKeyMessage(message)) {
      bool swallowed = false;
      RunHandler([&] { swallowed = form->WantChildKey(H(window), message, wParam, static_cast<platform::LPARAM>(lParam)); });
      if (swallowed) return 0;
    }
    platform::LRESULT platformResult = 0;
    bool handled = false;
    // Stays true when the hook does not return normally inside RunHandler; such a message then
    // gets 0 and no standard handling.
    bool failed = true;
    RunHandler([&] {
      handled = form->HandleMessage(message, wParam, static_cast<platform::LPARAM>(lParam), platformResult);
      failed = false;
    });
    if (failed) return 0;
    // A handled message returns the hook's own result, and the standard handling is skipped.
    if (handled) return static_cast<LRESULT>(platformResult);
  }
  return StandardHandling(*form, window, message, wParam, lParam);
}

// What DisableProc needs: the modal form to leave alone and the list of windows it disabled.
struct DisableContext {
  ::HWND keep;
  std::vector<::HWND>* disabled;
};

// Disables each visible, enabled top-level window of the thread except the modal form and records
// it, so that only these are enabled again; TRUE continues the enumeration.
BOOL CALLBACK DisableProc(::HWND window, LPARAM lParam) {
  auto* context = reinterpret_cast<DisableContext*>(lParam);
  if (window != context->keep && ::IsWindowVisible(window) && ::IsWindowEnabled(window)) {
    ::EnableWindow(window, FALSE);
    context->disabled->push_back(window);
  }
  return TRUE;
}

}  // namespace

namespace platform {

::HFONT win32::FormFont(TForm& form) {
  // The stock font and the system colour brush below belong to the system and must not be deleted.
  if (form.GetState().font) return form.GetState().font;
  return static_cast<::HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

::HBRUSH win32::FormBrush(TForm& form) {
  if (form.GetState().brush) return form.GetState().brush;
  return ::GetSysColorBrush(COLOR_BTNFACE);
}

// --- Message boxes --------------------------------------------------------------------------------
void ShowInformation(const std::string& text) {
  ::MessageBoxA(win32::MessageBoxOwner(), text.c_str(), "Information", MB_OK | MB_ICONINFORMATION);
}

// The title is the application's; no icon is shown.
void ShowMessage(const std::string& text) {
  ::MessageBoxA(win32::MessageBoxOwner(), text.c_str(), ApplicationTitle().c_str(), MB_OK);
}

// Shows the exception's text as an error message.
void ReportException(const std::exception& error) {
  ::MessageBoxA(win32::MessageBoxOwner(), error.what(), ApplicationTitle().c_str(),
                MB_OK | MB_ICONERROR);
}

// --- Forms ----------------------------------------------------------------------------------------
TForm::TForm(const TFormDesign& design) : state_(std::make_unique<State>()) {
  // The design is copied, so later messages read the form's own copy.
  state_->design = design;
  RegisterFormClass();
  const ::DWORD style = StyleOf(design);
  int width = design.Width;
  int height = design.Height;
  // A client size with both sides positive wins over Width and Height; if the frame adds 16 across
  // and 39 down, a client of 400 by 300 gives a window of 416 by 339.
  if (design.ClientWidth > 0 && design.ClientHeight > 0) {
    ::RECT r{0, 0, design.ClientWidth, design.ClientHeight};
    ::AdjustWindowRectEx(&r, style, FALSE, kExStyle);
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  const ::HWND window = ::CreateWindowExW(
      kExStyle, kFormClass, win32::ToW(design.Caption).c_str(), style, design.Left, design.Top,
      width, height, win32::ApplicationWindow(), nullptr, ::GetModuleHandleW(nullptr), this);
  // The error code is read at once, before other calls can change it.
  if (!window) throw EOSError("Cannot create the window", ::GetLastError());
  // Messages sent during creation already reached the form through lpCreateParams, before handle_
  // was set.
  handle_ = H(window);
  // Creation limits a window to the screen's size; a fixed form keeps its designed size.
  if (design.BorderStyle == TBorderStyle::bsSingle)
    ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The brush exists only when the design has a colour, and the font only when it names one.
  if (design.Color) state_->brush = ::CreateSolidBrush(*design.Color);
  if (!design.FontName.empty())
    state_->font = ::CreateFontW(design.FontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                 DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 win32::ToW(design.FontName).c_str());
}

// The user data is cleared first, so messages sent during destruction find no form and never reach
// the object being destroyed.
TForm::~TForm() {
  const ::HWND window = W(handle_);
  ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  ::DestroyWindow(window);
}

// Screen coordinates of the whole window come from WindowRect; the client rectangle always starts
// at 0,0, so its right and bottom are its size.
std::u16string TForm::Caption() const { return win32::WindowText(W(handle_)); }

void TForm::SetCaption(const std::u16string& caption) {
  ::SetWindowTextW(W(handle_), win32::ToW(caption).c_str());
}

namespace {
::RECT WindowRect(HWND window) {
  ::RECT r{};
  ::GetWindowRect(W(window), &r);
  return r;
}
::RECT ClientRect(HWND window) {
  ::RECT r{};
  ::GetClientRect(W(window), &r);
  return r;
}
}  // namespace

int TForm::Left() const { return WindowRect(handle_).left; }
int TForm::Top() const { return WindowRect(handle_).top; }
int TForm::Width() const {
  const ::RECT r = WindowRect(handle_);
  return r.right - r.left;
}
int TForm::Height() const {
  const ::RECT r = WindowRect(handle_);
  return r.bottom - r.top;
}

void TForm::SetBounds(int left, int top, int width, int height) {
  ::SetWindowPos(W(handle_), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ClientWidth() const { return ClientRect(handle_).right; }
int TForm::ClientHeight() const { return ClientRect(handle_).bottom; }

void TForm::SetClientSize(int width, int height) {
  // Keeps the frame's thickness: a window 416 wide with a client 400 wide, set to a client of 500,
  // becomes 516 wide.
  SetBounds(Left(), Top(), Width() - ClientWidth() + width, Height() - ClientHeight() + height);
}

bool TForm::Visible() const { return state_->visible; }

// A form already shown is only brought to the top; otherwise FormShow runs, the first showing may
// centre it, and the application window is shown before the form.
void TForm::Show() {
  const ::HWND window = W(handle_);
  if (Visible()) {
    ::BringWindowToTop(window);
    return;
  }
  state_->visible = true;
  // Centred with the size that FormShow leaves.
  if (live_) RunHandler([this] { FormShow(); });
  // Centring uses the size that FormShow left and happens only at the first showing.
  if (!state_->shownOnce && state_->design.Position == TPosition::poScreenCenter)
    SetBounds((::GetSystemMetrics(SM_CXSCREEN) - Width()) / 2,
              (::GetSystemMetrics(SM_CYSCREEN) - Height()) / 2, Width(), Height());
  state_->shownOnce = true;
  const ::HWND application = win32::ApplicationWindow();
  // The application window, the forms' owner, is shown without taking the activation.
  if (!::IsWindowVisible(application)) ::ShowWindow(application, SW_SHOWNOACTIVATE);
  ::ShowWindow(window, SW_SHOWNORMAL);
}

void TForm::Hide() {
  // The visibility flag follows Hide at once, whatever the window does.
  state_->visible = false;
  ::ShowWindow(W(handle_), SW_HIDE);
}

// During a modal run mrCancel ends the loop in ShowModal, whose cleanup hides the form.
void TForm::Close() {
  if (state_->modalDepth > 0)
    modalResult_ = mrCancel;
  else
    Hide();
}

// Runs the form as a modal window and returns its modal result; the other windows of the thread
// are disabled for the run and enabled again afterwards, even if an exception leaves the loop.
int TForm::ShowModal() {
  // The form's own state: a window that another program restored before the form was ever shown
  // still runs (the bring-to-front message may come while the book is being opened).
  if (Visible()) throw std::runtime_error("Cannot make a visible window modal");
  const ::HWND window = W(handle_);
  // Remembered so that the activation can go back to it after the run.
  const ::HWND previousActive = ::GetActiveWindow();
  ::ReleaseCapture();
  // The program's other windows take no input while the form runs.
  std::vector<::HWND> disabled;
  DisableContext context{window, &disabled};
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisableProc, reinterpret_cast<::LPARAM>(&context));
  // The depth rises before Show, so a Close during FormShow already cancels the run.
  ++state_->modalDepth;
  modalResult_ = mrNone;
  // Undoes the run's changes on every way out of the function, including an exception.
  struct Restore {
    TForm& form;
    std::vector<::HWND>& disabled;
    ::HWND previousActive;
    ~Restore() {
      // Enable first, so that hiding the form hands the activation to the program's own window.
      for (::HWND w : disabled)
        if (::IsWindow(w)) ::EnableWindow(w, TRUE);
      // The depth falls before Hide, so a Close during this cleanup would hide instead of cancel.
      --form.state_->modalDepth;
      form.Hide();
      // The previous window gets the activation back only while it still exists and is visible.
      if (previousActive && ::IsWindow(previousActive) && ::IsWindowVisible(previousActive))
        ::SetActiveWindow(previousActive);
    }
  } restore{*this, disabled, previousActive};

  Show();
  // Runs until a handler sets a modal result other than mrNone, as Close does with mrCancel.
  while (modalResult_ == mrNone) {
    MSG msg;
    const ::BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT: end the run and leave the quit message for the caller's loop.
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      modalResult_ = mrCancel;
      break;
    }
    // -1 is a failure of GetMessageW; the run ends cancelled instead of looping on the error.
    if (got == -1) {
      modalResult_ = mrCancel;
      break;
    }
    win32::DispatchThreadMessage(msg);
  }
  return modalResult_;
}

}  // namespace platform
