// The About window: the product and its version, the supported systems, the build, the notices
// and a web link. A small fixed dialog that closes on OK, Enter, Esc and on losing activation.
#pragma once
#include <string>

#include "platform/Controls.h"
#include "platform/Ui.h"

inline constexpr char kAboutCaption[] = "About %s";
inline constexpr char kProductDisplayString[] = "Pagewick Vantro Viewer";
inline constexpr char kSupportedSystems[] = "for Windows 10/8/7/Vista";
inline constexpr char kBuildLine[] = "(Build:%s %s)";

// ShellExecuteA with the application window as parent and no verb (the file's default action);
// empty texts go as empty strings. The result is not looked at.
void ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory,
               int showCommand);

class TAboutFm : public platform::TForm {
  // First, so that the controls are made with it.
  int FDpi = 96;
  int S(int length) const { return length * FDpi / 96; }

public:
  // dpi: the screen's dots per inch; the window and its controls scale from their 96-DPI sizes.
  explicit TAboutFm(int dpi = 96);

  // The line that names the book engine in use, shown under the build line.
  void SetEngineLine(const std::u16string& line) { FEngineLine = line; }

  void FormShow() override;
  void FormDeactivate() override;
  // Opens the web address of the clicked label.
  void LWebsiteClick(platform::TControl& sender);
  void btnOKClick(platform::TControl& sender);

  platform::TButton btnOK;
  platform::TPanel pnlPagewick2;
  platform::TLabel LTitle2;
  platform::TLabel LOS2;
  platform::TLabel LFileVer2;
  platform::TLabel LEngine2;
  platform::TLabel LCopyright2;
  platform::TLabel LPatents1;
  platform::TLabel LPatents2;
  platform::TLabel LPatents3;
  platform::TLabel LRights;
  platform::TPanel pnlRegister;
  platform::TLabel Label9;
  platform::TLabel Label8;
  platform::TLabel Label10;
  platform::TPanel pnlWebLink;
  platform::TLabel Label7;
  platform::TLabel LWebsite;
  platform::TImage imgLogoStd;

private:
  int FMargin = 0;
  std::u16string FEngineLine;
};
