// The parts of the further controls that are the same on every platform.
#include "platform/Controls.h"

namespace platform {

namespace {
constexpr WPARAM kReturn = 0x0D;
constexpr WPARAM kEscape = 0x1B;
}  // namespace

void TLabel::Click() {
  if (OnClick) RunHandler([this] { OnClick(*this); });
}

void TButton::Click() {
  if (OnClick) RunHandler([this] { OnClick(*this); });
}

bool ClickDialogButton(TForm& form, WPARAM virtualKey) {
  if (virtualKey != kReturn && virtualKey != kEscape) return false;
  for (TControl* control : form.Controls()) {
    auto* button = dynamic_cast<TButton*>(control);
    if (!button) continue;
    if ((virtualKey == kReturn && button->Default()) || (virtualKey == kEscape && button->Cancel())) {
      button->Click();
      return true;
    }
  }
  return false;
}

}  // namespace platform
