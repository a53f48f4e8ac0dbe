// The simulated WebView2 engine answers as the real one does: later, in order, never after the
// view is closed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Ui.h"
#include "platform/WebView.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWebView.h"

namespace {

// A host form whose client area is fixed at 640 by 480, so the view created on it can be checked
// for a width of 640 below.
class Host : public platform::TForm {
public:
  Host() : TForm(Design()) {}
  static platform::TFormDesign Design() {
    platform::TFormDesign design;
    design.ClientWidth = 640;
    design.ClientHeight = 480;
    return design;
  }
};

// The start address set here is the one the simulated engine must record as the view's only
// navigation once creation completes.
platform::WebViewSettings Settings() {
  platform::WebViewSettings settings;
  settings.userDataFolder = u"C:\\Profile";
  settings.startAddress = u"https://host.example/start.html";
  return settings;
}

TEST(SimWebView, EverythingArrivesLaterAndInOrder) {
  auto host = platform::CreateForm<Host>();
  platform::TWebView view(*host, Settings());
  std::vector<std::string> events;
  // The handlers append to events, so the order of entries in events is the order in which the
  // simulator delivered them.
  view.OnReady = [&] { events.push_back("ready"); };
  view.OnNavigationCompleted = [&](bool success) { events.push_back(success ? "navigated" : "failed"); };
  // Defines f in the simulated page to answer with the JSON text 7 whatever its argument; g is
  // left undefined, and the test expects its script to come back as null.
  sim::DefineEnginePageFunction(u"f", [](const std::u16string&) { return std::u16string(u"7"); });
  // Construction only starts creation: the view is not ready until posted messages are delivered,
  // while its width is already that of the host.
  EXPECT_FALSE(view.Ready());
  EXPECT_EQ(640, view.Width());
  // A single delivery pass completes creation and the first navigation, and runs the ready handler
  // before the navigation handler.
  sim::DeliverPostedMessages();
  EXPECT_EQ((std::vector<std::string>{"ready", "navigated"}), events);
  EXPECT_EQ(std::vector<std::u16string>{u"https://host.example/start.html"}, sim::WebViews()[0].navigations);

  events.clear();
  view.ExecuteScript(u"f(1)", [&](platform::HRESULT result, const std::u16string& json) {
    events.push_back("f " + std::to_string(result) + " " + std::string(json.begin(), json.end()));
  });
  view.ExecuteScript(u"g(2)", [&](platform::HRESULT, const std::u16string& json) {
    events.push_back("g " + std::string(json.begin(), json.end()));
  });
  // ExecuteScript only queues: no callback has run and the engine has logged no script until
  // messages are delivered.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(sim::EngineScriptLog().empty());
  sim::DeliverPostedMessages();
  // Results come back in call order; f reports HRESULT 0, printed by to_string, so its entry reads
  // "f 0 7".
  EXPECT_EQ((std::vector<std::string>{"f 0 7", "g null"}), events);
  EXPECT_EQ((std::vector<std::u16string>{u"f(1)", u"g(2)"}), sim::EngineScriptLog());
}

TEST(SimWebView, FailuresAndClosedViews) {
  auto host = platform::CreateForm<Host>();
  // A call before the view is ready fails, later.
  platform::TWebView early(*host, Settings());
  // earlyResult starts at 0, so the EXPECT_EQ before delivery shows that the callback did not run
  // inside ExecuteScript.
  platform::HRESULT earlyResult = 0;
  early.ExecuteScript(u"x", [&](platform::HRESULT result, const std::u16string&) { earlyResult = result; });
  EXPECT_EQ(0, earlyResult);
  sim::DeliverPostedMessages();
  EXPECT_LT(earlyResult, 0);

  // Creation fails.
  sim::FailWebViewCreation(static_cast<platform::HRESULT>(0x80070002));
  platform::TWebView failing(*host, Settings());
  std::vector<platform::WebViewFailure> failures;
  failing.OnFailure = [&](platform::WebViewFailure failure, platform::HRESULT) { failures.push_back(failure); };
  sim::DeliverPostedMessages();
  EXPECT_EQ(std::vector<platform::WebViewFailure>{platform::WebViewFailure::Creation}, failures);
  EXPECT_FALSE(failing.Ready());

  // The process dies: live views hear it, a closed one hears nothing.
  failures.clear();
  early.OnFailure = [&](platform::WebViewFailure failure, platform::HRESULT) { failures.push_back(failure); };
  bool closedHeard = false;
  // closed is made ready first; its handlers and its queued script are then set up, and the view
  // is closed before any of them can be delivered.
  platform::TWebView closed(*host, Settings());
  sim::DeliverPostedMessages();
  closed.OnFailure = [&](platform::WebViewFailure, platform::HRESULT) { closedHeard = true; };
  closed.ExecuteScript(u"x", [&](platform::HRESULT, const std::u16string&) { closedHeard = true; });
  closed.Close();
  // failing's handler also appends to failures, yet only one ProcessFailed arrives; it comes from
  // early, and closed hears nothing.
  sim::KillEngineProcess();
  sim::DeliverPostedMessages();
  EXPECT_EQ(std::vector<platform::WebViewFailure>{platform::WebViewFailure::ProcessFailed}, failures);
  EXPECT_FALSE(closedHeard);
  EXPECT_FALSE(early.Ready());
}

TEST(SimWebView, ModalLoopsInsideEngineHandlersAreCounted) {
  auto host = platform::CreateForm<Host>();
  platform::TWebView view(*host, Settings());
  view.OnReady = [] { platform::ShowMessage("inside"); };
  platform::ShowMessage("outside");
  sim::DeliverPostedMessages();
  EXPECT_EQ(1, sim::ModalLoopsInEngineHandlers());
}

}  // namespace
