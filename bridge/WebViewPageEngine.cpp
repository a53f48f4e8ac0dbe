/*
 * Runs statements and reads in the WebView2 view through ExecuteScript, turning read answers into
 * values with PageValuesFromJson and virtual-host paths into local ones with FromVirtualHost.
 */
#include "bridge/WebViewPageEngine.h"

#include "bridge/PageReads.h"
#include "bridge/RequestPaths.h"
#include "config/Unicode.h"

TWebViewPageEngine::TWebViewPageEngine(platform::TWebView& view, std::string programFolder)
    : view_(view), programFolder_(std::move(programFolder)) {}

TWebViewPageEngine::~TWebViewPageEngine() { *alive_ = false; }

void TWebViewPageEngine::Run(const std::string& statement) {
  view_.ExecuteScript(AnsiToWide(statement));
}

void TWebViewPageEngine::Read(const std::vector<std::u16string>& names, ReadDone done) {
  // names is copied into the callback because the answer comes after Read returns; alive_ stops
  // done once the engine is destroyed.
  view_.ExecuteScript(PageReadScript(names), [alive = alive_, names, done = std::move(done)](
                                                 platform::HRESULT result, const std::u16string& json) {
    if (*alive) done(PageValuesFromJson(result, json, names));
  });
}

std::string TWebViewPageEngine::LocalPath(const std::string& pagePath) const {
  return FromVirtualHost(pagePath, programFolder_);
}
