// The engine's road from opening to close: the reader's data recorded after the first navigation
// and saved at the close request with a bounded wait, the engine's failures, and addresses that
// leave the book.
#include <gtest/gtest.h>

#include <string>

#include "EngineRoadFixture.h"
#include "platform/sim/SimShell.h"

using namespace enginesim;

namespace {

const std::string kSaved = "save C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\ bk42 "
                           "{\"localhost//bk42/counter\":\"AAI=\"}";

class EngineClose : public EngineRoadTest {
protected:
  bool Closed() const { return launcher->ModalResult() == platform::mrCancel; }
};

TEST_F(EngineClose, RestoredItemsAreRecordedOnceTheFirstNavigationCompleted) {
  RunBook([&] {
    EXPECT_EQ((std::vector<std::string>{"prepare C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\ bk42",
                                         "record bk42 1"}),
              store->calls);
  });
}

TEST_F(EngineClose, NothingIsRecordedWhenThePageDidNotLoad) {
  sim::FailNavigation(true);
  RunBook([&] {
    EXPECT_EQ(std::vector<std::string>{"prepare C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\ bk42"},
              store->calls);
  });
}

// Each way of asking the window to close: the page is asked for the data, the answer saved, and
// only then the window closes.
TEST_F(EngineClose, EveryCloseRequestSavesFirst) {
  struct Case {
    const char* name;
    bool fullScreen;
    std::function<void(TfmLauncher&)> ask;
  };
  const Case cases[] = {
      {"WM_CLOSE", false, [](TfmLauncher& l) { platform::PostMessageA(l.Handle(), platform::WM_CLOSE, 0, 0); }},
      {"close box", false,
       [](TfmLauncher& l) { platform::SendMessageA(l.Handle(), platform::WM_SYSCOMMAND, platform::SC_CLOSE, 0); }},
      {"Esc in a full-screen book", true,
       [](TfmLauncher& l) { sim::PressKeyInPage(l.WebView()->Handle(), platform::WM_KEYDOWN, platform::VK_ESCAPE); }},
      {"F12 on the window", true,
       [](TfmLauncher& l) { sim::DeliverKey(l.MockEdit().Handle(), platform::WM_KEYDOWN, platform::VK_F12); }},
      {"the page's close request", false,
       [](TfmLauncher& l) {
         LeaveRequest(1, u"1", u"1");
         sim::FireTimers(l.Handle());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launcher.reset();
    sim::Reset();
    SetUp();
    store->calls.clear();
    if (c.fullScreen)
      sim::AddFile(launchersim::kPage,
                   launchersim::Page("<title>Garden Birds</title>",
                                     std::string(launchersim::kVariables) + "var useFullScreen = \"1\";\r\n"));
    RunBookSteps({[&] {
                    store->calls.clear();
                    c.ask(*launcher);
                  },
                  [&] { ADD_FAILURE() << "still open"; }});
    EXPECT_TRUE(Closed());
    EXPECT_EQ(std::vector<std::string>{kSaved}, store->calls);
    EXPECT_EQ(1u, ScriptsThatStartWith(u"saveItems(\"bk42\")").size());
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_FALSE(launcher->EngineSaveTimer().Enabled());
  }
}

TEST_F(EngineClose, HungPageClosesAfterTheWaitWithoutSaving) {
  RunBookSteps({[&] {
                  store->calls.clear();
                  sim::HangEngineScripts(true);
                  platform::PostMessageA(launcher->Handle(), platform::WM_CLOSE, 0, 0);
                },
                [&] {
                  EXPECT_FALSE(Closed());
                  EXPECT_TRUE(launcher->EngineSaveTimer().Enabled());
                  EXPECT_EQ(5000u, launcher->EngineSaveTimer().Interval());
                  EXPECT_FALSE(launcher->CheckAppIdTimer().Enabled());
                  // A second request while waiting asks nothing more.
                  platform::PostMessageA(launcher->Handle(), platform::WM_CLOSE, 0, 0);
                },
                [&] {
                  EXPECT_FALSE(Closed());
                  sim::FireTimers(launcher->Handle());
                  EXPECT_TRUE(Closed());
                }});
  EXPECT_TRUE(store->calls.empty());
  // The hung page never ran it.
  EXPECT_TRUE(ScriptsThatStartWith(u"saveItems(").empty());
}

TEST_F(EngineClose, AnswerAfterTheWaitIsDropped) {
  RunBookSteps({[&] {
                  store->calls.clear();
                  sim::HangEngineScripts(true);
                  platform::PostMessageA(launcher->Handle(), platform::WM_CLOSE, 0, 0);
                },
                [&] {
                  sim::FireTimers(launcher->Handle());
                  sim::HangEngineScripts(false);
                  // The window is gone from the reader's view; a late WM_CLOSE passes.
                  platform::SendMessageA(launcher->Handle(), platform::WM_CLOSE, 0, 0);
                }});
  EXPECT_TRUE(Closed());
  EXPECT_TRUE(store->calls.empty());
}

TEST_F(EngineClose, FailedSaveIsReportedAndTheWindowClosesAllTheSame) {
  store->failSave = true;
  RunBookSteps({[&] { platform::PostMessageA(launcher->Handle(), platform::WM_CLOSE, 0, 0); },
                [&] { ADD_FAILURE() << "still open"; }});
  EXPECT_TRUE(Closed());
  ASSERT_EQ(1u, sim::MessageBoxes().size());
  EXPECT_EQ("The disk is full.", sim::MessageBoxes()[0].text);
  EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
}

TEST_F(EngineClose, InternalUseNeitherRestoresNorSaves) {
  launcher.reset();
  sim::SetCommandLine(std::string("\"") + launchersim::kProgram + "\" /InternalUse=1");
  MakeLauncher();
  RunBookSteps({[&] { platform::PostMessageA(launcher->Handle(), platform::WM_CLOSE, 0, 0); },
                [&] { ADD_FAILURE() << "still open"; }});
  EXPECT_TRUE(store->calls.empty());
  EXPECT_TRUE(ScriptsThatStartWith(u"saveItems(").empty());
  EXPECT_EQ(std::u16string::npos, sim::WebViews().at(0).settings.documentCreatedScript.find(u"restoreItems"));
}

TEST_F(EngineClose, EngineFailuresAreToldAndTheBookClosesWithNothingLost) {
  struct Case {
    const char* name;
    bool creation;
    platform::WebViewFailure creationAs;
    const char* text;
  };
  const Case cases[] = {
      {"creation", true, platform::WebViewFailure::Creation, "The book engine could not be started."},
      // A runtime without an interface the view needs: the reader has to install a newer one.
      {"runtime too old", true, platform::WebViewFailure::RuntimeTooOld,
       "This book needs the Microsoft Edge WebView2 Runtime. Please install it and launch again."},
      {"process", false, platform::WebViewFailure::ProcessFailed, "The book engine stopped."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launcher.reset();
    sim::Reset();
    SetUp();
    const auto result = c.creationAs == platform::WebViewFailure::RuntimeTooOld ? 0x80004002 : 0x80070002;
    if (c.creation) sim::FailWebViewCreation(static_cast<platform::HRESULT>(result), c.creationAs);
    RunBookSteps({[&] {
                    if (!c.creation) {
                      store->calls.clear();
                      sim::KillEngineProcess();
                    }
                  },
                  [&] { ADD_FAILURE() << "still open"; }});
    EXPECT_TRUE(Closed());
    ASSERT_EQ(1u, sim::MessageBoxes().size());
    EXPECT_EQ(c.text, sim::MessageBoxes()[0].text);
    EXPECT_EQ("Information", sim::MessageBoxes()[0].caption);
    EXPECT_EQ(0, sim::ModalLoopsInEngineHandlers());
    // Nothing saved over the stored copies; nothing recorded for a view that never navigated.
    for (const auto& call : store->calls) EXPECT_NE(0u, call.rfind("save", 0)) << call;
    EXPECT_TRUE(ScriptsThatStartWith(u"saveItems(").empty());
  }
}

TEST_F(EngineClose, AddressesOutsideTheBookOpenInTheReadersBrowser) {
  RunBook([&] {
    sim::RequestExternalAddress(View(), u"https://www.example.org/birds?q=1");
    EXPECT_TRUE(sim::ShellExecutions().empty());
    Deliver();
    const auto runs = sim::ShellExecutions();
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ("https://www.example.org/birds?q=1", runs[0].file);
    EXPECT_EQ(std::optional<std::string>("open"), runs[0].verb);
    EXPECT_EQ(launcher->Handle(), runs[0].owner);
    // The book stays where it is.
    EXPECT_EQ(1u, sim::WebViews()[0].navigations.size());
    EXPECT_EQ(platform::mrNone, launcher->ModalResult());
  });
}

}  // namespace
