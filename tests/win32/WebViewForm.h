// A form holding one web view for the tests under Wine, recording what the view reports, and the
// message pumping they wait with.
#pragma once
#include <windows.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "UiTestSupport.h"
#include "platform/Ui.h"
#include "platform/WebView.h"

namespace uitest {

// Each character is widened or narrowed unchanged, so only ASCII text survives the round trip.
inline std::u16string WebViewText(const std::string& text) { return std::u16string(text.begin(), text.end()); }
inline std::string WebViewAnsi(const std::u16string& text) { return std::string(text.begin(), text.end()); }

template <class Condition>
bool PumpUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  // PumpUntil pumps messages in 5 ms steps until the condition holds or the limit passes, then
  // tests the condition once more, so a condition that came true at the deadline still counts.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition() && std::chrono::steady_clock::now() < end) PumpFor(std::chrono::milliseconds(5));
  return condition();
}

class WebViewForm : public platform::TForm {
public:
  // settings_ is kept so that FormCreate can make the view from it.
  explicit WebViewForm(platform::WebViewSettings settings) : TForm(Design()), settings_(std::move(settings)) {}
  // Each callback appends to a public record that the tests read after pumping; the callbacks
  // capture this, so they rely on the form outliving its view.
  void FormCreate() override {
    view = std::make_unique<platform::TWebView>(*this, settings_);
    view->OnReady = [this] { ++ready; };
    view->OnFailure = [this](platform::WebViewFailure kind, platform::HRESULT result) {
      failures.push_back({kind, result});
    };
    view->OnNavigationCompleted = [this](bool success) { completed.push_back(success); };
    view->OnExternalAddress = [this](const std::u16string& address) { external.push_back(WebViewAnsi(address)); };
    view->OnKey = [this](platform::UINT message, platform::WPARAM key) { keys.push_back({message, key}); };
    view->OnWebMessage = [this](const std::u16string& source, const std::u16string& json) {
      messages.push_back({WebViewAnsi(source), WebViewAnsi(json)});
    };
  }
  static platform::TFormDesign Design() {
    platform::TFormDesign design;
    design.Caption = u"Book";
    design.ClientWidth = 640;
    design.ClientHeight = 400;
    return design;
  }

  // One script's answer, waited for.
  std::string Run(const std::string& script) {
    // The answer comes in a callback, so Run pumps for up to 30 seconds; it returns "failed" for a
    // failed result and "no answer" if nothing came.
    std::optional<std::string> answer;
    view->ExecuteScript(WebViewText(script), [&answer](platform::HRESULT result, const std::u16string& json) {
      answer = FAILED(result) ? "failed" : WebViewAnsi(json);
    });
    PumpUntil([&] { return answer.has_value(); });
    return answer.value_or("no answer");
  }
  // Runs a script until it answers expected (the page may still be on its way).
  std::string RunUntil(const std::string& script, const std::string& expected) {
    std::string answer;
    // Each try is a full Run, which can itself pump for up to 30 seconds; the assignment keeps the
    // last answer, so a mismatch shows what was seen last.
    PumpUntil([&] { return (answer = Run(script)) == expected; }, std::chrono::seconds(15));
    return answer;
  }

  struct Failure {
    platform::WebViewFailure kind;
    platform::HRESULT result;
  };
  // A test may reset the view, even from inside one of the view's own callbacks.
  std::unique_ptr<platform::TWebView> view;
  int ready = 0;
  std::vector<Failure> failures;
  std::vector<bool> completed;
  std::vector<std::string> external;
  std::vector<std::pair<platform::UINT, platform::WPARAM>> keys;
  std::vector<std::pair<std::string, std::string>> messages;  // source, JSON

private:
  platform::WebViewSettings settings_;
};

}  // namespace uitest
