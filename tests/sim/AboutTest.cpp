// The About window: its texts, its layout when shown, the web link's rules and how it closes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "LauncherSimBook.h"
#include "app/Launcher.h"
#include "environment/AboutDlg.h"
#include "platform/sim/SimShell.h"
#include "platform/sim/SimUi.h"

namespace {

// Stores a version resource holding only FileVersion on the simulated program file. The About
// window's title and build texts come from it, as the texts test shows.
void GiveProgramVersion(const std::string& fileVersion) {
  sim::SetVersionResource(launchersim::kProgram, 0x04E40409, {{"FileVersion", fileVersion}});
}

}  // namespace

// The logo is hidden before Show and visible after, so the layout is done when the window is
// shown, not when it is created.
TEST(About, ShowingLaysTheWindowOut) {
  GiveProgramVersion("1,8,5,30");
  auto about = platform::CreateForm<TAboutFm>();
  EXPECT_FALSE(about->imgLogoStd.Visible());
  about->Show();
  EXPECT_EQ(264, about->btnOK.Top());
  EXPECT_EQ(380, about->btnOK.Left());
  EXPECT_EQ(510, about->ClientWidth());
  EXPECT_EQ(299, about->ClientHeight());
  EXPECT_EQ(190, about->pnlRegister.Left());
  EXPECT_EQ(190, about->pnlWebLink.Left());
  EXPECT_TRUE(about->pnlPagewick2.Visible());
  EXPECT_TRUE(about->pnlRegister.Visible());
  EXPECT_TRUE(about->pnlWebLink.Visible());
  EXPECT_TRUE(about->imgLogoStd.Visible());
  EXPECT_EQ(170, about->imgLogoStd.Width());
  EXPECT_EQ(80, about->imgLogoStd.Height());
  EXPECT_TRUE(about->imgLogoStd.Stretch());
  EXPECT_TRUE(about->imgLogoStd.Transparent());
  EXPECT_TRUE(about->btnOK.Default());
  EXPECT_TRUE(about->btnOK.Cancel());
  EXPECT_EQ(u"&OK", about->btnOK.Caption());
  // Centred on the screen (1024 x 768) with its final size.
  EXPECT_EQ((1024 - about->Width()) / 2, about->Left());
  EXPECT_EQ((768 - about->Height()) / 2, about->Top());
}

TEST(About, TextsWithAndWithoutAVersionResource) {
  struct Case {
    const char* name;
    const char* fileVersion;  // null: no version resource
    const char16_t* title;
    const char16_t* build;
  };
  const Case cases[] = {
      {"version 1.8.5.30", "1,8,5,30", u"Pagewick Vantro Viewer 1.8", u"(Build:1.8.5.30 )"},
      {"version 1.0.0.0", "1.0.0.0", u"Pagewick Vantro Viewer 1.0", u"(Build:1.0.0.0 )"},
      {"no version resource", nullptr, u"Pagewick Vantro Viewer ????", u"(Build:???? )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset clears the version given by the case before, so the last case really has no resource.
    sim::Reset();
    if (c.fileVersion) GiveProgramVersion(c.fileVersion);
    auto about = platform::CreateForm<TAboutFm>();
    about->Show();
    EXPECT_EQ(u"About Pagewick Vantro Viewer", about->Caption());
    EXPECT_EQ(c.title, about->LTitle2.Caption());
    EXPECT_EQ(c.build, about->LFileVer2.Caption());
    EXPECT_EQ(u"for Windows 10/8/7/Vista", about->LOS2.Caption());
    EXPECT_FALSE(about->LCopyright2.Caption().empty());
    EXPECT_EQ(u"Acknowledgement to third parties.", about->Label10.Caption());
    EXPECT_EQ(u"Visit Our Websites:", about->Label7.Caption());
  }
}

TEST(About, WebLinkLooksLikeALinkAndHintsTheFullAddress) {
  auto about = platform::CreateForm<TAboutFm>();
  EXPECT_TRUE(about->LWebsite.HandPointCursor());
  EXPECT_TRUE(about->LWebsite.Font().Underline);
  EXPECT_EQ(std::optional<platform::TColor>(platform::clBlue), about->LWebsite.Font().Color);
  EXPECT_EQ(0u, about->LWebsite.Hint().find(u"http://"));
  EXPECT_TRUE(about->LTitle2.Font().Bold);
  EXPECT_EQ(-13, about->LTitle2.Font().Height);
}

TEST(About, LinkRules) {
  struct Case {
    const char16_t* caption;
    const char16_t* hint;
    const char* opened;
  };
  const Case cases[] = {
      {u"www.site.example", u"", "http://www.site.example"},
      {u"http://www.site.example", u"", "http://www.site.example"},
      {u"see https://www.site.example", u"", "see https://www.site.example"},
      // "..." from position 6 on: the caption is shortened, the hint holds the address.
      {u"www.s...", u"https://www.site.example/full", "https://www.site.example/full"},
      {u"abcde...", u"www.site.example/full", "http://www.site.example/full"},
      // At position 5 or earlier the caption itself is opened.
      {u"abcd...", u"https://www.site.example/full", "http://abcd..."},
      {u"...", u"https://www.site.example/full", "http://..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opened));
    sim::Reset();
    auto about = platform::CreateForm<TAboutFm>();
    about->LWebsite.SetCaption(c.caption);
    about->LWebsite.SetHint(c.hint);
    about->LWebsite.Click();
    // ASSERT stops the case before front() could be called on an empty list, and also proves that
    // one click opens exactly one address.
    ASSERT_EQ(1u, sim::ShellExecutions().size());
    const auto call = sim::ShellExecutions().front();
    EXPECT_EQ(c.opened, call.file);
    // The verb is absent, while the parameters and the directory are empty strings rather than
    // absent. The address is shown normally, owned by the application's handle.
    EXPECT_FALSE(call.verb);
    EXPECT_EQ(std::optional<std::string>(""), call.parameters);
    EXPECT_EQ(std::optional<std::string>(""), call.directory);
    EXPECT_EQ(platform::SW_SHOW, call.showCommand);
    EXPECT_EQ(platform::ApplicationHandle(), call.owner);
  }
}

TEST(About, LinkClickFromAnythingButALabelDoesNothing) {
  auto about = platform::CreateForm<TAboutFm>();
  // The handler is called directly with the button as sender, which opens no address.
  about->LWebsiteClick(about->btnOK);
  EXPECT_TRUE(sim::ShellExecutions().empty());
}

TEST(About, ClosesOnOkEnterEscAndLossOfActivation) {
  const struct {
    const char* name;
    std::function<void(TAboutFm&)> close;
  } cases[] = {
      {"OK", [](TAboutFm& about) { about.btnOK.Click(); }},
      {"Enter", [](TAboutFm& about) { sim::DeliverKey(about.LWebsite.Handle(), platform::WM_KEYDOWN, 0x0D); }},
      {"Esc", [](TAboutFm& about) { sim::DeliverKey(about.Handle(), platform::WM_KEYDOWN, 0x1B); }},
      {"another window activated",
       [](TAboutFm&) { platform::SetForegroundWindow(sim::AddWindow("Other", u"", 900, 901)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Reset();
    auto launcher = platform::CreateForm<TfmLauncher>();
    bool stillOpen = false;
    sim::AddModalStep([&](platform::TForm& form) { c.close(dynamic_cast<TAboutFm&>(form)); });
    // This step sets stillOpen only if it is reached. Expecting it false, with one modal run,
    // checks that the first step's action alone ended the About window.
    sim::AddModalStep([&](platform::TForm&) { stillOpen = true; });
    launcher->ShowAbout();
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(1, sim::ModalRuns());
    // The About form, the last one created, must have been destroyed after closing.
    EXPECT_TRUE(sim::Forms().back().destroyed);
  }
}
