// The road a book opens on: the engine with the emulator, the player, or a message; what each
// road makes of the process's first window.
#include <gtest/gtest.h>

#include <string>

#include "EngineRoadFixture.h"
#include "app/BookRoad.h"
#include "app/Main.h"
#include "platform/sim/SimBrowser.h"
#include "platform/sim/SimProcess.h"

using namespace launchersim;
using namespace enginesim;

namespace {

struct Machine {
  bool runtime;
  bool emulator;
  bool player;
  bool windows10;
  bool playerSwitch;
};

std::string Describe(const Machine& m) {
  return std::string("runtime ") + (m.runtime ? "yes" : "no") + ", emulator " + (m.emulator ? "yes" : "no") +
         ", player " + (m.player ? "yes" : "no") + ", Windows 10 " + (m.windows10 ? "yes" : "no") +
         (m.playerSwitch ? ", /player" : "");
}

void SetUpMachine(const Machine& m) {
  sim::Reset();
  if (m.runtime) InstallRuntime();
  if (m.emulator) InstallEmulator();
  if (m.player) InstallPlayer();
  if (m.windows10) sim::SetVersion(2, 10, 0);
  sim::SetCommandLine(std::string("\"") + kProgram + "\"" + (m.playerSwitch ? " /Player" : ""));
  WriteBook();
}

}  // namespace

// Every machine of the table: the engine only with both its parts and without the switch, the
// player otherwise, and the runtime's message only where the player can't be had and the book
// brings the emulator.
TEST(BookRoad, TableOfMachines) {
  for (int bits = 0; bits < 32; ++bits) {
    const Machine m{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
    SCOPED_TRACE(Describe(m));
    const bool engine = m.runtime && m.emulator && !m.playerSwitch;
    const bool player = !engine && m.player;
    const char* message = engine || player ? ""
                          : m.emulator && m.windows10 && !m.playerSwitch ? kEngineRuntimeRequired
                                                                          : kPlayerRequired;

    SetUpMachine(m);
    const TBookRoad road = DecideProcessRoad();
    EXPECT_EQ(engine ? TRoadKind::Engine : player ? TRoadKind::Player : TRoadKind::None, road.kind);
    EXPECT_EQ(message, road.message);
    EXPECT_EQ(engine ? "120.0.2210.91" : "", road.engineVersion);
    // The runtime is looked for only where the engine's road could be taken.
    EXPECT_EQ(m.emulator && !m.playerSwitch ? 1u : 0u, sim::EngineRuntimeQueries().size());

    // The whole run: what the reader sees.
    SetUpMachine(m);
    auto log = std::make_shared<StoreLog>();
    EXPECT_EQ(0, RunProgram([log] { return std::make_unique<FakeEngineStore>(log); }));
    EXPECT_EQ(engine ? 1u : 0u, sim::WebViews().size());
    EXPECT_EQ(player ? 1u : 0u, sim::Navigations().size());
    EXPECT_EQ(engine || player ? 1 : 0, sim::ModalRuns());
    if (*message) {
      ASSERT_EQ(1u, sim::MessageBoxes().size());
      EXPECT_EQ(message, sim::MessageBoxes()[0].text);
      EXPECT_EQ("Information", sim::MessageBoxes()[0].caption);
    } else {
      EXPECT_TRUE(sim::MessageBoxes().empty());
    }
    // Only the engine's road makes the process DPI aware, before its first window.
    EXPECT_EQ(engine ? 1 : 0, sim::DpiAwareCalls());
    if (engine) {
      EXPECT_EQ(0, sim::FormsBeforeDpiAware());
    }
  }
}

TEST(BookRoad, PlayerRoadNavigatesTheBrowserAsBefore) {
  SetUpMachine({false, true, true, true, false});
  EXPECT_EQ(0, RunProgram());
  ASSERT_EQ(1u, sim::Navigations().size());
  EXPECT_EQ(u"C:\\Book\\pagewickvantro.html?pn=&nopdf=1", sim::Navigations()[0]);
  EXPECT_EQ(1, sim::LiveBrowsers() + static_cast<int>(sim::Forms().front().destroyed));
}

// The engine's view: its settings are the book's, made from the page and the switches.
TEST(BookRoad, EngineSettingsOfTheBook) {
  SetUpMachine({true, true, false, true, false});
  sim::SetCommandLine(std::string("\"") + kProgram + "\" /pn=7");
  sim::AddFolder("C:\\Book\\resources\\_pdfs_");
  auto log = std::make_shared<StoreLog>();
  EXPECT_EQ(0, RunProgram([log] { return std::make_unique<FakeEngineStore>(log); }));
  ASSERT_EQ(1u, sim::WebViews().size());
  const auto view = sim::WebViews()[0];
  EXPECT_EQ(sim::Forms().front().handle, view.parent);
  const auto& s = view.settings;
  EXPECT_EQ(u"C:\\users\\reader\\AppData\\Roaming\\QuiroSys\\PWVantroViewer\\Engine", s.userDataFolder);
  EXPECT_EQ(u"--autoplay-policy=no-user-gesture-required", s.browserArguments);
  EXPECT_EQ(u"book.pagewickvantro.example", s.virtualHost);
  EXPECT_EQ(u"C:\\Book\\", s.hostFolder);
  EXPECT_EQ(u"https://book.pagewickvantro.example/pagewickvantro.html?pn=7", s.startAddress);
  EXPECT_EQ(std::vector<std::u16string>{s.startAddress}, view.navigations);
  // The emulator's settings, then the restore, then the emulator's script for the top page.
  const std::u16string& script = s.documentCreatedScript;
  const auto settings = script.find(
      u"window.RufflePlayer = {config: {autoplay: \"on\", unmuteOverlay: \"hidden\", splashScreen: false}};");
  const auto restore = script.find(u"restoreItems();");
  const auto loader = script.find(u"script.src = \"/PagewickVantroSystem/emulator/ruffle.js\"");
  ASSERT_NE(std::u16string::npos, settings);
  ASSERT_NE(std::u16string::npos, restore);
  ASSERT_NE(std::u16string::npos, loader);
  EXPECT_LT(settings, restore);
  EXPECT_LT(restore, loader);
  EXPECT_NE(std::u16string::npos, script.find(u"DOMContentLoaded"));
  EXPECT_NE(std::u16string::npos, script.find(u"window.top === window"));
  // No player storage is prepared on this road: nothing but the store's restore ran.
  EXPECT_TRUE(sim::Processes().empty());
  EXPECT_EQ("prepare C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\ bk42", log->calls.at(0));
}

TEST(BookRoad, AddressWithoutPdfFolderAsOnThePlayersRoad) {
  SetUpMachine({true, true, false, false, false});
  auto log = std::make_shared<StoreLog>();
  RunProgram([log] { return std::make_unique<FakeEngineStore>(log); });
  ASSERT_EQ(1u, sim::WebViews().size());
  EXPECT_EQ(u"https://book.pagewickvantro.example/pagewickvantro.html?pn=&nopdf=1",
            sim::WebViews()[0].settings.startAddress);
}
