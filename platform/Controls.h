// Further controls of the user-interface framework: panels, labels, buttons and images, as a
// small fixed dialog needs them. Like every control they are members of their form.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/Ui.h"

namespace platform {

// A COLORREF: 0x00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
constexpr TColor clBlue = RGBColor(0, 0, 255);

// A control's own font: what is left unset comes from the form's font.
struct TFontStyle {
  int Height = 0;  // 0: the form's height
  bool Bold = false;
  bool Underline = false;
  std::optional<TColor> Color;  // none: the window-text colour
};

// Handler of a click: the control that was clicked.
using TNotifyEvent = std::function<void(TControl& sender)>;

// A borderless panel in the form's colour; labels can be placed on it.
class TPanel : public TControl {
public:
  TPanel(TForm& parent, int left, int top, int width, int height);
  ~TPanel() override;
};

// A line of text that sizes itself to its caption. On a panel its position is relative to the
// panel and it moves with it.
class TLabel : public TControl {
public:
  TLabel(TForm& parent, TPanel* panel, int left, int top, const std::u16string& caption = u"",
         const TFontStyle& font = {});
  ~TLabel() override;

  std::u16string Caption() const;
  void SetCaption(const std::u16string& caption);
  // Shown as a tool tip while the mouse rests on the label.
  const std::u16string& Hint() const { return hint_; }
  void SetHint(const std::u16string& hint);
  bool HandPointCursor() const { return handPoint_; }
  void SetHandPointCursor(bool handPoint) { handPoint_ = handPoint; }
  const TFontStyle& Font() const { return font_; }

  TNotifyEvent OnClick;
  // Runs OnClick with the default error report (a mouse click comes here).
  void Click();

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

private:
  void AutoSize();
  TFontStyle font_;
  std::u16string hint_;
  bool handPoint_ = false;
  std::unique_ptr<Impl> impl_;
};

// A push button. Enter anywhere in its form clicks the default button, Esc the cancel button.
class TButton : public TControl {
public:
  TButton(TForm& parent, int left, int top, int width, int height, const std::u16string& caption,
          bool isDefault, bool isCancel);
  ~TButton() override;

  std::u16string Caption() const;
  bool Default() const { return default_; }
  bool Cancel() const { return cancel_; }

  TNotifyEvent OnClick;
  // Runs OnClick with the default error report.
  void Click();

private:
  bool default_;
  bool cancel_;
};

// A bitmap from the program's resources, drawn into the control's rectangle.
class TImage : public TControl {
public:
  // stretch: scaled to the rectangle; transparent: the colour of the bitmap's lower-left pixel
  // lets the form show through.
  TImage(TForm& parent, int left, int top, int width, int height, UINT bitmapResource,
         bool stretch, bool transparent);
  ~TImage() override;

  UINT BitmapResource() const { return bitmap_; }
  bool Stretch() const { return stretch_; }
  bool Transparent() const { return transparent_; }

  struct Impl;
  Impl& GetImpl() const { return *impl_; }

private:
  UINT bitmap_;
  bool stretch_;
  bool transparent_;
  std::unique_ptr<Impl> impl_;
};

// Keys of a form with buttons: Enter clicks its default button, Esc its cancel button. True when
// a button took the key (the platforms call this for every WM_KEYDOWN that the form's keyboard
// hook left alone).
bool ClickDialogButton(TForm& form, WPARAM virtualKey);

}  // namespace platform
