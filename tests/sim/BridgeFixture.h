// A launcher window over a simulated page that has loaded, for the script bridge and action
// request tests.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "LauncherSimBook.h"
#include "app/Launcher.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimUi.h"

namespace bridgesim {

// The statements the page has been asked to run, in order.
inline std::vector<std::u16string> Statements() {
  std::vector<std::u16string> statements;
  for (const auto& call : sim::ScriptLog()) statements.push_back(call.code);
  return statements;
}

inline platform::Variant Text(const std::u16string& text) { return platform::Variant::FromText(text); }

class BridgeTest : public ::testing::Test {
protected:
  // A book whose page sets useFullScreen as given; the window is created, not shown.
  void OpenLauncher(bool fullScreen = false) {
    launchersim::InstallPlayer();
    launchersim::WriteBook();
    if (fullScreen)
      sim::AddFile(launchersim::kPage,
                   launchersim::Page("<title>Garden Birds</title>",
                                     std::string(launchersim::kVariables) + "var useFullScreen = \"1\";\r\n"));
    launcher = platform::CreateForm<TfmLauncher>();
    ASSERT_TRUE(launcher->ReadLaunchingPage(launchersim::kPage));
    ASSERT_EQ(fullScreen, launcher->Params().UseFullScreen);
    sim::SetPageDocument(sim::PageDocumentKind::Html);
    Prepare();
  }
  // What a derived fixture adds to each fresh launcher.
  virtual void Prepare() {}
  void SetUp() override { OpenLauncher(); }
  // A fresh machine and launcher, for one case of a table.
  void Restart(bool fullScreen = false) {
    launcher.reset();
    sim::Reset();
    OpenLauncher(fullScreen);
  }

  // Reads through the launcher's page link, whose engine (the WebBrowser) answers at once.
  TPageValue ReadNow(const std::u16string& name) {
    std::vector<TPageValue> values;
    launcher->PageLink().Read({name}, [&](std::vector<TPageValue> read) { values = std::move(read); });
    if (values.size() != 1) throw std::logic_error("no answer at once");
    return values[0];
  }
  std::int32_t ReadInteger(const std::u16string& name) { return PageInteger(ReadNow(name)); }
  std::string ReadText(const std::u16string& name) { return PageText(ReadNow(name)); }

  platform::FormPtr<TfmLauncher> launcher;
};

}  // namespace bridgesim
