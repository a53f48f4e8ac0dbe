// Panels, labels, buttons and images on Windows. Panels, labels and images are small window
// classes of their own that paint in the form's colour and font.
#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "platform/Controls.h"
#include "platform/win32/Wide.h"
#include "platform/win32/Win32UiInternal.h"

namespace platform {
namespace {

namespace win32 = platform::win32;
// Each of these window classes finds its TControl through GWLP_USERDATA.
constexpr wchar_t kPanelClass[] = L"PwvPanel";
constexpr wchar_t kLabelClass[] = L"PwvLabel";
constexpr wchar_t kImageClass[] = L"PwvImage";
// Used for both drawing and measuring, so AutoSize gives the size that is actually drawn.
// DT_NOPREFIX shows '&' literally.
constexpr UINT kLabelFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

::HWND W(HWND window) { return reinterpret_cast<::HWND>(window); }

// Returns null until CreateChild stores the pointer. Messages sent during CreateWindowExW
// therefore reach DefWindowProcW in every procedure.
TControl* ControlOf(::HWND window) {
  return reinterpret_cast<TControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Fills the client area with the parent form's brush so the control blends into the form.
void FillWithFormColour(::HWND window, ::HDC dc, TControl* control) {
  ::RECT r;
  ::GetClientRect(window, &r);
  ::FillRect(dc, &r, win32::FormBrush(control->Parent()));
}

// EndPaint runs on every exit from a WM_PAINT branch, including a throw while the caption is read.
struct Painting {
  ::HWND window;
  PAINTSTRUCT ps{};
  explicit Painting(::HWND w) : window(w) { ::BeginPaint(window, &ps); }
  ~Painting() { ::EndPaint(window, &ps); }
  Painting(const Painting&) = delete;
  Painting& operator=(const Painting&) = delete;
};

LRESULT CALLBACK PanelProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK LabelProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ImageProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterClasses() {
  // The static local runs the registration once per process. hbrBackground stays null, so each
  // procedure paints its own background.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    for (auto [name, proc] : {std::pair{kPanelClass, &PanelProc}, std::pair{kLabelClass, &LabelProc},
                              std::pair{kImageClass, &ImageProc}}) {
      wc.lpszClassName = name;
      wc.lpfnWndProc = proc;
      ::RegisterClassExW(&wc);
    }
    return true;
  }();
  (void)registered;
}

::HWND CreateChild(const wchar_t* className, const std::u16string& text, ::DWORD style, int left,
                   int top, int width, int height, ::HWND parent, TControl* control) {
  // The class must be registered before the first CreateWindowExW uses its name.
  RegisterClasses();
  const ::HWND window = ::CreateWindowExW(0, className, win32::ToW(text).c_str(),
                                          WS_CHILD | WS_VISIBLE | style, left, top, width, height,
                                          parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!window) throw EOSError("Cannot create the control", ::GetLastError());
  // The pointer is stored only after creation, and the TControl must outlive the window.
  if (control) ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  return window;
}

// A GDI object deleted with its owner.
struct GdiObject {
  ::HGDIOBJ handle = nullptr;
  GdiObject() = default;
  explicit GdiObject(::HGDIOBJ h) : handle(h) {}
  // Copying is blocked so that each handle is deleted once.
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  ~GdiObject() {
    if (handle) ::DeleteObject(handle);
  }
};

LRESULT CALLBACK PanelProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returning 1 tells Windows the background is erased.
  if (message == WM_ERASEBKGND) {
    if (TControl* control = ControlOf(window)) {
      FillWithFormColour(window, reinterpret_cast<::HDC>(wParam), control);
      return 1;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// --- Panel ----------------------------------------------------------------------------------------
TPanel::TPanel(TForm& parent, int left, int top, int width, int height) : TControl(parent) {
  Attach(reinterpret_cast<HWND>(CreateChild(kPanelClass, u"", WS_CLIPSIBLINGS, left, top, width,
                                            height, W(parent.Handle()), this)));
}
TPanel::~TPanel() = default;

// --- Label ----------------------------------------------------------------------------------------
struct TLabel::Impl {
  // A null handle means the label draws with the form's font.
  GdiObject font;  // the label's own font, if it has one
  ::HWND tip = nullptr;
  ::HFONT Font(const TLabel& label) const {
    return font.handle ? static_cast<::HFONT>(font.handle) : win32::FormFont(label.Parent());
  }
};

namespace {

LRESULT CALLBACK LabelProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* label = static_cast<TLabel*>(ControlOf(window));
  if (label) {
    switch (message) {
      case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area itself, so skipping the erase avoids flicker.
        return 1;
      case WM_PAINT: {
        Painting paint(window);
        FillWithFormColour(window, paint.ps.hdc, label);
        // The previous font is selected back before the paint ends.
        const ::HGDIOBJ old = ::SelectObject(paint.ps.hdc, label->GetImpl().Font(*label));
        ::SetBkMode(paint.ps.hdc, TRANSPARENT);
        ::SetTextColor(paint.ps.hdc, label->Font().Color.value_or(::GetSysColor(COLOR_WINDOWTEXT)));
        const std::wstring text = win32::ToW(label->Caption());
        ::RECT r;
        ::GetClientRect(window, &r);
        ::DrawTextW(paint.ps.hdc, text.c_str(), static_cast<int>(text.size()), &r, kLabelFormat);
        ::SelectObject(paint.ps.hdc, old);
        return 0;
      }
      case WM_SETCURSOR:
        // Returning TRUE stops DefWindowProcW from restoring the class's arrow cursor.
        if (label->HandPointCursor()) {
          ::SetCursor(::LoadCursor(nullptr, IDC_HAND));
          return TRUE;
        }
        break;
      case WM_LBUTTONUP:
        label->Click();
        return 0;
      default:
        break;
    }
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TLabel::TLabel(TForm& parent, TPanel* panel, int left, int top, const std::u16string& caption,
               const TFontStyle& font)
    : TControl(parent), font_(font), impl_(std::make_unique<Impl>()) {
  // A font is created only when the style differs from the form's. It copies the form font's
  // LOGFONT and changes only the requested fields; Height follows the lfHeight rules.
  if (font.Height != 0 || font.Bold || font.Underline) {
    LOGFONTW base{};
    ::GetObjectW(win32::FormFont(parent), sizeof base, &base);
    if (font.Height != 0) base.lfHeight = font.Height;
    if (font.Bold) base.lfWeight = FW_BOLD;
    if (font.Underline) base.lfUnderline = TRUE;
    impl_->font.handle = ::CreateFontIndirectW(&base);
  }
  // With a panel, the label is that panel's child and left and top are relative to the panel.
  const ::HWND container = W(panel ? panel->Handle() : parent.Handle());
  Attach(reinterpret_cast<HWND>(
      CreateChild(kLabelClass, caption, 0, left, top, 0, 0, container, this)));
  AutoSize();
}

TLabel::~TLabel() {
  // The tooltip is a popup owned by the form rather than a child of the label, so it is destroyed
  // explicitly here.
  if (impl_ && impl_->tip) ::DestroyWindow(impl_->tip);
}

// The window text is the only store of the caption.
std::u16string TLabel::Caption() const { return win32::WindowText(W(Handle())); }

void TLabel::SetCaption(const std::u16string& caption) {
  ::SetWindowTextW(W(Handle()), win32::ToW(caption).c_str());
  AutoSize();
  ::InvalidateRect(W(Handle()), nullptr, TRUE);
}

void TLabel::AutoSize() {
  const ::HDC dc = ::GetDC(nullptr);
  const ::HGDIOBJ old = ::SelectObject(dc, impl_->Font(*this));
  const std::wstring text = win32::ToW(Caption());
  // Measured as it is drawn. Some fonts' last glyph reaches past its advance (seen under Wine),
  // so the label keeps half a line height of room after the text.
  ::RECT r{0, 0, 0, 0};
  ::DrawTextW(dc, text.empty() ? L" " : text.c_str(), text.empty() ? 1 : static_cast<int>(text.size()), &r,
              kLabelFormat | DT_CALCRECT);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  // An empty caption is measured as a space to keep a line height, with zero width. For example,
  // text 40 wide and 16 high gives a width of 48 and a height of 16.
  SetBounds(Left(), Top(), text.empty() ? 0 : r.right + r.bottom / 2, r.bottom);
}

void TLabel::SetHint(const std::u16string& hint) {
  hint_ = hint;
  std::wstring text = win32::ToW(hint_);
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // With TTF_IDISHWND, uId is the label's window handle. TTF_SUBCLASS lets the tooltip watch that
  // window's mouse messages itself.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = W(Parent().Handle());
  tool.uId = reinterpret_cast<UINT_PTR>(W(Handle()));
  tool.lpszText = text.data();
  // The first call creates the tooltip and adds the tool; later calls only replace its text. If
  // creation fails, the next call tries again.
  if (!impl_->tip) {
    impl_->tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   W(Parent().Handle()), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (impl_->tip) ::SendMessageW(impl_->tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  } else {
    ::SendMessageW(impl_->tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

// --- Button ---------------------------------------------------------------------------------------
TButton::TButton(TForm& parent, int left, int top, int width, int height,
                 const std::u16string& caption, bool isDefault, bool isCancel)
    : TControl(parent), default_(isDefault), cancel_(isCancel) {
  // A standard push button. It stores no TControl pointer, and WM_SETFONT gives it the form's font
  // in place of the system font.
  const ::HWND window = ::CreateWindowExW(
      0, L"BUTTON", win32::ToW(caption).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), left, top,
      width, height, W(parent.Handle()), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  if (!window) throw EOSError("Cannot create the button", ::GetLastError());
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(win32::FormFont(parent)), 0);
  Attach(reinterpret_cast<HWND>(window));
}
TButton::~TButton() = default;

std::u16string TButton::Caption() const { return win32::WindowText(W(Handle())); }

// --- Image ----------------------------------------------------------------------------------------
struct TImage::Impl {
  GdiObject bitmap;
};

namespace {

LRESULT CALLBACK ImageProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* image = static_cast<TImage*>(ControlOf(window));
  // The erase is skipped because WM_PAINT fills the client area first.
  if (image && message == WM_ERASEBKGND) return 1;
  if (image && message == WM_PAINT) {
    Painting paint(window);
    FillWithFormColour(window, paint.ps.hdc, image);
    const auto bitmap = static_cast<::HBITMAP>(image->GetImpl().bitmap.handle);
    BITMAP info{};
    // With no bitmap, or one GetObjectW cannot read, only the form colour is painted.
    if (bitmap && ::GetObjectW(bitmap, sizeof info, &info)) {
      const ::HDC memory = ::CreateCompatibleDC(paint.ps.hdc);
      const ::HGDIOBJ old = ::SelectObject(memory, bitmap);
      ::RECT r;
      ::GetClientRect(window, &r);
      // Stretch scales the bitmap to the client size; otherwise it is drawn at its own size from
      // the top-left corner.
      const int width = image->Stretch() ? r.right : info.bmWidth;
      const int height = image->Stretch() ? r.bottom : info.bmHeight;
      // The colour of the bitmap's bottom-left pixel (row bmHeight - 1) is treated as transparent.
      if (image->Transparent())
        ::TransparentBlt(paint.ps.hdc, 0, 0, width, height, memory, 0, 0, info.bmWidth,
                         info.bmHeight, ::GetPixel(memory, 0, info.bmHeight - 1));
      else
        ::StretchBlt(paint.ps.hdc, 0, 0, width, height, memory, 0, 0, info.bmWidth, info.bmHeight,
                     SRCCOPY);
      ::SelectObject(memory, old);
      ::DeleteDC(memory);
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

TImage::TImage(TForm& parent, int left, int top, int width, int height, UINT bitmapResource,
               bool stretch, bool transparent)
    : TControl(parent),
      bitmap_(bitmapResource),
      stretch_(stretch),
      transparent_(transparent),
      impl_(std::make_unique<Impl>()) {
  // Loaded from the program's own resources. A null handle leaves the image painting only the form
  // colour.
  impl_->bitmap.handle = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(bitmapResource),
                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  Attach(reinterpret_cast<HWND>(
      CreateChild(kImageClass, u"", 0, left, top, width, height, W(parent.Handle()), this)));
}
TImage::~TImage() = default;

}  // namespace platform
