/*
 * Builds the about dialog from a 96-DPI design scaled to the screen, fills its product and version
 * captions when it is shown, and opens the website when the link label is clicked. Construction
 * places the controls and wires the OK and link handlers; FormShow then sets the texts, lines up
 * the panels and sizes the window around them. The dialog closes on OK and as soon as it loses
 * activation.
 */
#include "environment/AboutDlg.h"

#include <cstdio>
#include <vector>

#include "config/Resources.h"
#include "config/Unicode.h"
#include "environment/FlashPlayer.h"
#include "platform/Application.h"
#include "platform/Shell.h"
#include "platform/Text.h"

using namespace platform;

namespace {

// The product's own notices and address.
constexpr char16_t kOwnershipNotice[] = u"Copyright (C) 2026 QuiroSys. All rights reserved.";
constexpr char16_t kPatentNotice1[] = u"This program and the books it opens are protected by";
constexpr char16_t kPatentNotice2[] = u"copyright law. Parts of the program may be covered by";
constexpr char16_t kPatentNotice3[] = u"patents granted or pending.";
constexpr char16_t kRightsNotice[] = u"Unauthorised copying or distribution is prohibited.";
constexpr char16_t kTrademarkNotice1[] = u"Pagewick Vantro is a trademark of QuiroSys.";
constexpr char16_t kTrademarkNotice2[] = u"Other names may be trademarks of their owners.";
constexpr char16_t kAcknowledgement[] = u"Acknowledgement to third parties.";
constexpr char16_t kVisitUs[] = u"Visit Our Websites:";
constexpr char16_t kWebsite[] = u"www.quirosys.example";
constexpr char16_t kWebsiteHint[] = u"http://www.quirosys.example/pagewickvantro/";

// A length of the 96-DPI design on a screen of dpi dots per inch.
int Scaled(int length, int dpi) { return length * dpi / 96; }

constexpr TColor kFormColor = RGBColor(220, 220, 220);  // 14474460

TFormDesign AboutDesign(int dpi) {
  TFormDesign design;
  // At 144 dpi the width 555 becomes 555 * 144 / 96 = 832, the fraction dropped; the font height
  // -11 becomes -16, since the division truncates toward zero.
  design.ClientWidth = Scaled(555, dpi);
  design.ClientHeight = Scaled(317, dpi);
  design.BorderStyle = TBorderStyle::bsSingle;
  design.SystemMenu = true;
  design.MinimizeBox = false;
  design.MaximizeBox = false;
  design.Position = TPosition::poScreenCenter;
  design.Color = kFormColor;
  design.FontName = u"Tahoma";
  design.FontHeight = Scaled(-11, dpi);
  return design;
}

std::string Format(const char* pattern, const std::string& first, const std::string& second = "") {
  // The first call only measures the formatted length; the second writes into a buffer one byte
  // longer for the null. Both strings go to the pattern in order, the second empty unless given.
  const int size = std::snprintf(nullptr, 0, pattern, first.c_str(), second.c_str());
  std::vector<char> text(static_cast<size_t>(size) + 1);
  std::snprintf(text.data(), text.size(), pattern, first.c_str(), second.c_str());
  return std::string(text.data(), static_cast<size_t>(size));
}

}  // namespace

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory,
               int showCommand) {
  // Hands the request to the shell with the application's window as owner and no verb.
  ShellExecuteA(ApplicationHandle(), nullptr, file, parameters.c_str(), directory.c_str(),
                showCommand);
}

TAboutFm::TAboutFm(int dpi)
    : TForm(AboutDesign(dpi)),
      FDpi(dpi),
      btnOK(*this, S(380), S(271), S(77), S(25), u"&OK", true, true),
      pnlPagewick2(*this, S(190), S(5), S(300), S(164)),
      LTitle2(*this, &pnlPagewick2, S(10), S(8), u"", TFontStyle{S(-13), true, false, {}}),
      LOS2(*this, &pnlPagewick2, S(10), S(28)),
      LFileVer2(*this, &pnlPagewick2, S(10), S(48)),
      LEngine2(*this, &pnlPagewick2, S(10), S(62)),
      LCopyright2(*this, &pnlPagewick2, S(10), S(76)),
      LPatents1(*this, &pnlPagewick2, S(10), S(94), kPatentNotice1),
      LPatents2(*this, &pnlPagewick2, S(10), S(110), kPatentNotice2),
      LPatents3(*this, &pnlPagewick2, S(10), S(126), kPatentNotice3),
      LRights(*this, &pnlPagewick2, S(10), S(142), kRightsNotice),
      pnlRegister(*this, S(190), S(172), S(300), S(62)),
      Label9(*this, &pnlRegister, S(10), S(5), kTrademarkNotice1),
      Label8(*this, &pnlRegister, S(10), S(23), kTrademarkNotice2),
      Label10(*this, &pnlRegister, S(10), S(45), kAcknowledgement),
      pnlWebLink(*this, S(190), S(234), S(300), S(20)),
      Label7(*this, &pnlWebLink, S(10), S(4), kVisitUs),
      LWebsite(*this, &pnlWebLink, S(108), S(4), kWebsite, TFontStyle{S(-11), false, true, clBlue}),
      imgLogoStd(*this, S(10), S(62), S(170), S(80), IDB_ABOUT_LOGO, true, true) {
  // The handlers capture this, so they are valid only while the form exists.
  btnOK.OnClick = [this](TControl& sender) { btnOKClick(sender); };
  LWebsite.OnClick = [this](TControl& sender) { LWebsiteClick(sender); };
  LWebsite.SetHandPointCursor(true);
  LWebsite.SetHint(kWebsiteHint);
  // The logo stays hidden until FormShow has laid out the dialog.
  imgLogoStd.SetVisible(false);
}

void TAboutFm::FormShow() {
  // Texts are set here rather than in the constructor, and the layout below is computed from the
  // panels' current bounds.
  FMargin = S(20);
  LOS2.SetCaption(AnsiToWide(kSupportedSystems));
  SetCaption(AnsiToWide(Format(kAboutCaption, kProductDisplayString)));
  const std::string program = GetModuleFileNameA();
  LTitle2.SetCaption(
      AnsiToWide(std::string(kProductDisplayString) + " " + GetShortVersionString(program)));
  LFileVer2.SetCaption(AnsiToWide(Format(kBuildLine, GetFileVersionString(program), "")));
  LEngine2.SetCaption(FEngineLine);
  LCopyright2.SetCaption(kOwnershipNotice);
  pnlPagewick2.SetVisible(true);
  pnlRegister.SetVisible(true);
  pnlWebLink.SetVisible(true);
  // Only the left edge changes: both lower panels align with the main panel and keep their top and
  // size.
  pnlRegister.SetBounds(pnlPagewick2.Left(), pnlRegister.Top(), pnlRegister.Width(), pnlRegister.Height());
  pnlWebLink.SetBounds(pnlPagewick2.Left(), pnlWebLink.Top(), pnlWebLink.Width(), pnlWebLink.Height());
  // The OK button sits half a margin below the link panel; the client height then leaves room
  // beneath it.
  btnOK.SetTop(pnlWebLink.Top() + pnlWebLink.Height() + FMargin / 2);
  // The width ends one margin right of the main panel: a panel at 190 with width 300 and a margin
  // of 20 gives 510.
  const int clientWidth = pnlPagewick2.Left() + pnlPagewick2.Width() + FMargin;
  imgLogoStd.SetVisible(true);
  SetClientSize(clientWidth, btnOK.Top() + btnOK.Height() + S(10));
}

// Any switch to another window closes the dialog.
void TAboutFm::FormDeactivate() { Close(); }

void TAboutFm::btnOKClick(TControl&) { Close(); }

void TAboutFm::LWebsiteClick(TControl& sender) {
  // Only a label sender is handled; other controls are ignored.
  auto* label = dynamic_cast<TLabel*>(&sender);
  if (!label) return;
  std::string target = WideToAnsi(label->Caption());
  // A caption shortened with "..." stands for the full address in the hint.
  const size_t ellipsis = target.find("...");
  // The hint replaces the caption only when "..." starts at index 5 or later: "abcde..."
  // qualifies, "ab..." does not.
  if (ellipsis != std::string::npos && ellipsis + 1 > 5) target = WideToAnsi(label->Hint());
  if (target.find("http://") == std::string::npos && target.find("https://") == std::string::npos)
    target = "http://" + target;
  ShellOpen(target, "", "", SW_SHOW);
}
