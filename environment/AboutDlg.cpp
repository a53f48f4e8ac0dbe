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

constexpr TColor kFormColor = RGBColor(220, 220, 220);  // 14474460

TFormDesign AboutDesign() {
  TFormDesign design;
  design.ClientWidth = 555;
  design.ClientHeight = 317;
  design.BorderStyle = TBorderStyle::bsSingle;
  design.SystemMenu = true;
  design.MinimizeBox = false;
  design.MaximizeBox = false;
  design.Position = TPosition::poScreenCenter;
  design.Color = kFormColor;
  design.FontName = u"Tahoma";
  design.FontHeight = -11;
  return design;
}

std::string Format(const char* pattern, const std::string& first, const std::string& second = "") {
  const int size = std::snprintf(nullptr, 0, pattern, first.c_str(), second.c_str());
  std::vector<char> text(static_cast<size_t>(size) + 1);
  std::snprintf(text.data(), text.size(), pattern, first.c_str(), second.c_str());
  return std::string(text.data(), static_cast<size_t>(size));
}

}  // namespace

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory,
               int showCommand) {
  ShellExecuteA(ApplicationHandle(), nullptr, file, parameters.c_str(), directory.c_str(),
                showCommand);
}

TAboutFm::TAboutFm()
    : TForm(AboutDesign()),
      btnOK(*this, 380, 271, 77, 25, u"&OK", true, true),
      pnlPagewick2(*this, 190, 5, 300, 164),
      LTitle2(*this, &pnlPagewick2, 10, 8, u"", TFontStyle{-13, true, false, {}}),
      LOS2(*this, &pnlPagewick2, 10, 28),
      LFileVer2(*this, &pnlPagewick2, 10, 48),
      LEngine2(*this, &pnlPagewick2, 10, 62),
      LCopyright2(*this, &pnlPagewick2, 10, 76),
      LPatents1(*this, &pnlPagewick2, 10, 94, kPatentNotice1),
      LPatents2(*this, &pnlPagewick2, 10, 110, kPatentNotice2),
      LPatents3(*this, &pnlPagewick2, 10, 126, kPatentNotice3),
      LRights(*this, &pnlPagewick2, 10, 142, kRightsNotice),
      pnlRegister(*this, 190, 172, 300, 62),
      Label9(*this, &pnlRegister, 10, 5, kTrademarkNotice1),
      Label8(*this, &pnlRegister, 10, 23, kTrademarkNotice2),
      Label10(*this, &pnlRegister, 10, 45, kAcknowledgement),
      pnlWebLink(*this, 190, 234, 300, 20),
      Label7(*this, &pnlWebLink, 10, 4, kVisitUs),
      LWebsite(*this, &pnlWebLink, 108, 4, kWebsite, TFontStyle{-11, false, true, clBlue}),
      imgLogoStd(*this, 10, 62, 170, 80, IDB_ABOUT_LOGO, true, true) {
  btnOK.OnClick = [this](TControl& sender) { btnOKClick(sender); };
  LWebsite.OnClick = [this](TControl& sender) { LWebsiteClick(sender); };
  LWebsite.SetHandPointCursor(true);
  LWebsite.SetHint(kWebsiteHint);
  imgLogoStd.SetVisible(false);
}

void TAboutFm::FormShow() {
  FMargin = 20;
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
  pnlRegister.SetBounds(pnlPagewick2.Left(), pnlRegister.Top(), pnlRegister.Width(), pnlRegister.Height());
  pnlWebLink.SetBounds(pnlPagewick2.Left(), pnlWebLink.Top(), pnlWebLink.Width(), pnlWebLink.Height());
  btnOK.SetTop(pnlWebLink.Top() + pnlWebLink.Height() + FMargin / 2);
  const int clientWidth = pnlPagewick2.Left() + pnlPagewick2.Width() + FMargin;
  imgLogoStd.SetVisible(true);
  SetClientSize(clientWidth, btnOK.Top() + btnOK.Height() + 10);
}

void TAboutFm::FormDeactivate() { Close(); }

void TAboutFm::btnOKClick(TControl&) { Close(); }

void TAboutFm::LWebsiteClick(TControl& sender) {
  auto* label = dynamic_cast<TLabel*>(&sender);
  if (!label) return;
  std::string target = WideToAnsi(label->Caption());
  // A caption shortened with "..." stands for the full address in the hint.
  const size_t ellipsis = target.find("...");
  if (ellipsis != std::string::npos && ellipsis + 1 > 5) target = WideToAnsi(label->Hint());
  if (target.find("http://") == std::string::npos && target.find("https://") == std::string::npos)
    target = "http://" + target;
  ShellOpen(target, "", "", SW_SHOW);
}
