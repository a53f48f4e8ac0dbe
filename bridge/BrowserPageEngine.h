// The page in the WebBrowser control: statements through the window's execScript, reads late-bound
// through the document's parentWindow. Everything has happened when the call returns.
#pragma once
#include "bridge/PageEngine.h"
#include "platform/Browser.h"

class TBrowserPageEngine : public TPageEngine {
public:
  explicit TBrowserPageEngine(platform::TWebBrowser& browser) : browser_(browser) {}

  // A failing Document read raises; a missing document, an other kind of document or a missing
  // window do nothing (an other kind of document raises "Interface not supported").
  void Run(const std::string& statement) override;
  // A failing Document read raises from Read; every other failure is the value's.
  void Read(const std::vector<std::u16string>& names, ReadDone done) override;
  bool AnswersAtOnce() const override { return true; }
  std::string LocalPath(const std::string& pagePath) const override { return pagePath; }

private:
  platform::TWebBrowser& browser_;
};
