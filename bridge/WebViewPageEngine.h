// The page in the WebView2 engine: statements and reads through ExecuteScript, answered later.
#pragma once
#include <memory>
#include <string>

#include "bridge/PageEngine.h"
#include "platform/WebView.h"

class TWebViewPageEngine : public TPageEngine {
public:
  // programFolder (ending in "\") is what the virtual host serves.
  TWebViewPageEngine(platform::TWebView& view, std::string programFolder);
  ~TWebViewPageEngine() override;

  // The statement's result is dropped: script errors are the page's, as on the other road.
  void Run(const std::string& statement) override;
  // One script for all the names; done runs in the engine's handler.
  void Read(const std::vector<std::u16string>& names, ReadDone done) override;
  bool AnswersAtOnce() const override { return false; }
  std::string LocalPath(const std::string& pagePath) const override;

private:
  platform::TWebView& view_;
  std::string programFolder_;
  // Answers that arrive after this engine is gone are dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
