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

// Once the first navigation completed, the page is asked which items the restore wrote, and only
// those are recorded.
TEST_F(EngineClose, RestoredItemsAreRecordedAsThePageReportsThem) {
  RunBookSteps({[&] {}, [&] {
    EXPECT_EQ((std::vector<std::string>{"prepare C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\ bk42",
                                         "record bk42 1 [\"bk42/counter\"]"}),
              store->calls);
    EXPECT_EQ(1u, ScriptsThatStartWith(u"restoredItems(").size());
  }});
}

// The page's answer goes to the store as it came (the store records nothing for a failed read);
// a failed script records nothing at all.
TEST_F(EngineClose, AFailedReportRecordsNothing) {
  sim::FailExecuteScript(static_cast<platform::HRESULT>(0x80004005));
  RunBookSteps({[&] {}, [&] {
    EXPECT_EQ(std::vector<std::string>{"prepare C:\\Book\\book_opf_files\\..\\resources\\_mydata_\\ bk42"},
              store->calls);
  }});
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
       [](TfmLauncher& l) {
         sim::PostWebMessageFromPage(l.WebView()->Handle(), u"https://book.pagewickvantro.example/pagewickvantro.html",
                                     u"{\"pwvKey\":\"down\",\"keyCode\":27,\"ctrl\":false,\"alt\":false}");
       }},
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
    // After the save, its mark goes into the engine; the window closed once that was done.
    const auto scripts = sim::EngineScriptLog();
    ASSERT_GE(scripts.size(), 2u);
    EXPECT_EQ(u"markSave(\"bk42\")", scripts.back());
    EXPECT_EQ(0u, scripts[scripts.size() - 2].rfind(u"saveItems(", 0));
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

// Only web and mail addresses leave the book, as given (UTF-16, no narrowing); anything else a
// page asks for is dropped, and an empty document is no address outside.
TEST_F(EngineClose, OnlyWebAndMailAddressesOpenInTheReadersPrograms) {
  struct Case {
    const char* name;
    std::u16string address;
    bool opens;
  };
  const Case cases[] = {
      {"https", u"https://www.example.org/birds?q=1", true},
      {"http", u"http://www.example.org/", true},
      {"mailto", u"mailto:reader@example.org?subject=Birds", true},
      {"scheme in capitals", u"HTTPS://www.example.org/", true},
      {"characters outside the code page", u"https://www.example.org/\u9CE5/\u0436", true},
      {"a file address", u"file:///C:/Windows/System32/calc.exe", false},
      {"a UNC path", u"\\\\host\\share\\x.exe", false},
      {"a drive path", u"C:\\Windows\\System32\\calc.exe", false},
      {"a file address in capitals", u"FILE:///C:/x.exe", false},
      {"settings", u"ms-settings:windowsupdate", false},
      {"search", u"search-ms:query=x&crumb=location:\\\\host\\share", false},
      {"script", u"javascript:alert(1)", false},
      {"data", u"data:text/html,<p>x</p>", false},
      {"an unknown scheme", u"pwv-unknown:open", false},
      {"http without its slashes", u"http:calc.exe", false},
      {"a mail address alone", u"mailto:", false},
      {"no scheme", u"www.example.org", false},
      {"about:blank", u"about:blank", false},
      {"about:srcdoc", u"about:srcdoc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launcher.reset();
    sim::Reset();
    SetUp();
    RunBook([&] {
      sim::RequestExternalAddress(View(), c.address);
      EXPECT_TRUE(sim::ShellOpenings().empty());
      Deliver();
      const auto runs = sim::ShellOpenings();
      EXPECT_TRUE(sim::ShellExecutions().empty());
      if (c.opens) {
        ASSERT_EQ(1u, runs.size());
        EXPECT_EQ(c.address, runs[0].file);
        EXPECT_EQ(launcher->Handle(), runs[0].owner);
        EXPECT_EQ(platform::SW_SHOWNORMAL, runs[0].showCommand);
      } else {
        EXPECT_TRUE(runs.empty());
      }
      // The book stays where it is.
      EXPECT_EQ(1u, sim::WebViews()[0].navigations.size());
      EXPECT_EQ(platform::mrNone, launcher->ModalResult());
      EXPECT_TRUE(sim::MessageBoxes().empty());
    });
  }
}

}  // namespace
