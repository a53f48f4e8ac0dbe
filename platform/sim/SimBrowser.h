// Control of the simulated WebBrowser control and of the scripted page it shows.
//
// Fresh state after sim::Reset(): no document (as before a page has loaded); browsers can be
// created; navigation succeeds; the page defines no variables and no functions.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Browser.h"

namespace sim {

enum class PageDocumentKind {
  None,      // the Document property gives nothing
  Html,      // an HTML document with a window
  NotHtml,   // a document without IHTMLDocument2
  NoWindow,  // an HTML document whose get_parentWindow gives no window
};
void SetPageDocument(PageDocumentKind kind);

// Page variables (members of the page's window), read late-bound. A variable set to Variant()
// is defined but undefined in value (reads as empty).
void SetPageVariable(const std::u16string& name, const platform::Variant& value);
void RemovePageVariable(const std::u16string& name);

// A page function: execScript of a statement that calls it (the statement starts with the name
// and "(") runs the handler with the whole statement and succeeds. Calling a function the page
// does not define fails with DISP_E_UNKNOWNNAME (0x80020006).
void DefinePageFunction(const std::u16string& name,
                        std::function<void(const std::u16string& statement)> handler = nullptr);
// Every execScript since the reset: the statement and its language, defined or not.
struct ScriptCall {
  std::u16string code;
  std::u16string language;
};
std::vector<ScriptCall> ScriptLog();

// Failures: a failing HRESULT for the Document property read, get_parentWindow, Navigate, or the
// creation of the control (0 = succeed).
void FailDocumentRead(platform::HRESULT result);
void FailParentWindow(platform::HRESULT result);
void FailNavigate(platform::HRESULT result);
void FailBrowserCreation(platform::HRESULT result);

// Addresses passed to Navigate since the reset, in order.
std::vector<std::u16string> Navigations();
// Browsers alive now.
int LiveBrowsers();

}  // namespace sim
