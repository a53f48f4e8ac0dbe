// Simulated panels, labels, buttons and images. A label's size follows its caption: 6 pixels a
// character, 13 pixels high (16 with a font of its own taller than 11).
#include <algorithm>
#include <cstdlib>

#include "platform/Controls.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWindowsInternal.h"

namespace platform {
namespace {

// Dereferences without a check, so the handle must still be in the window table.
sim::detail::WindowEntry& Entry(HWND handle) { return *sim::detail::Find(handle); }

// Width and height become right and bottom edges: left 10 and width 50 give right 60. Attach sets
// the parent afterwards.
HWND NewControl(const char* className, const std::u16string& caption, int left, int top,
                int width, int height) {
  sim::WindowRecord record;
  record.className = className;
  record.caption = caption;
  record.bounds = {left, top, left + width, top + height};
  record.visible = true;
  return sim::detail::NewWindow(record);
}

}  // namespace

struct TLabel::Impl {};
struct TImage::Impl {};

TPanel::TPanel(TForm& parent, int left, int top, int width, int height) : TControl(parent) {
  Attach(NewControl("TPanel", u"", left, top, width, height));
}
TPanel::~TPanel() = default;

TLabel::TLabel(TForm& parent, TPanel* panel, int left, int top, const std::u16string& caption,
               const TFontStyle& font)
    : TControl(parent), font_(font) {
  // Created with zero size; AutoSize below gives the real size.
  Attach(NewControl("TLabel", caption, left, top, 0, 0));
  // Attach has already made the form's window the parent, so this overrides it with the panel's
  // window; the order matters.
  if (panel) Entry(Handle()).record.parent = panel->Handle();
  AutoSize();
}
TLabel::~TLabel() = default;

std::u16string TLabel::Caption() const { return Entry(Handle()).record.caption; }

void TLabel::SetCaption(const std::u16string& caption) {
  Entry(Handle()).record.caption = caption;
  AutoSize();
}

// The hint is kept only in the member and never reaches the window record.
void TLabel::SetHint(const std::u16string& hint) { hint_ = hint; }

void TLabel::AutoSize() {
  // Uses the magnitude, so a height of -12 gives 16 and -11 gives 13.
  const int height = std::abs(font_.Height) > 11 ? 16 : 13;
  // Six pixels for each UTF-16 unit of the caption, e.g. "Hello" gives 30; the position is kept.
  SetBounds(Left(), Top(), 6 * static_cast<int>(Caption().size()), height);
}

TButton::TButton(TForm& parent, int left, int top, int width, int height,
                 const std::u16string& caption, bool isDefault, bool isCancel)
    : TControl(parent), default_(isDefault), cancel_(isCancel) {
  Attach(NewControl("TButton", caption, left, top, width, height));
}
TButton::~TButton() = default;

std::u16string TButton::Caption() const { return Entry(Handle()).record.caption; }

TImage::TImage(TForm& parent, int left, int top, int width, int height, UINT bitmapResource,
               bool stretch, bool transparent)
    : TControl(parent), bitmap_(bitmapResource), stretch_(stretch), transparent_(transparent) {
  Attach(NewControl("TImage", u"", left, top, width, height));
}
TImage::~TImage() = default;

}  // namespace platform
