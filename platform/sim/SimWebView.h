// Control of the simulated WebView2 engine: its runtime, the system's DPI, the views and the
// scripted page they show.
//
// The engine is asynchronous as the real one is: every result and every event reaches the program
// on a later turn of the message loop (sim::DeliverPostedMessages, ProcessMessages, a modal run),
// never inside the call that caused it, in the order the calls were made.
//
// Fresh state after sim::Reset(): no runtime; 96 DPI, the process not DPI aware; views are
// created; no engine process fails; scripts run; the page defines no variables and no functions;
// local storage is empty.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/WebView.h"

namespace sim {

// --- Runtime and system ----------------------------------------------------------------------
// What FindEngineRuntime answers (nothing: no runtime).
void SetEngineRuntime(std::optional<platform::EngineRuntime> runtime);
// The program folders FindEngineRuntime was asked about, in order.
std::vector<std::string> EngineRuntimeQueries();
// What WindowDpi answers for every window.
void SetWindowDpi(int dpi);
// MakeProcessDpiAware calls so far, and how many forms existed at the first of them.
int DpiAwareCalls();
int FormsBeforeDpiAware();

// --- The page ----------------------------------------------------------------------------------
// A value of the page's script.
struct JsValue {
  enum class Type { Undefined, Null, Number, String, Boolean, Object, Function };
  Type type = Type::Undefined;
  double number = 0;
  std::u16string text;  // a string's value, an object's String() text
  bool boolean = false;

  static JsValue Undefined() { return {}; }
  static JsValue Null() { return {Type::Null, 0, {}, false}; }
  static JsValue Number(double value) { return {Type::Number, value, {}, false}; }
  static JsValue String(const std::u16string& value) { return {Type::String, 0, value, false}; }
  static JsValue Boolean(bool value) { return {Type::Boolean, 0, {}, value}; }
  static JsValue Object(const std::u16string& text) { return {Type::Object, 0, text, false}; }
  static JsValue Function() { return {Type::Function, 0, {}, false}; }
};

// Global variables of the page (members of its window), shared by every view.
void SetEnginePageVariable(const std::u16string& name, const JsValue& value);
void RemoveEnginePageVariable(const std::u16string& name);

// A page function: a script that calls it (the script starts with the name and "(") runs the
// handler with the whole script; the script's result is the JSON text the handler gives.
// A call of a function the page lacks throws in the page, so its result is "null".
using EnginePageFunction = std::function<std::u16string(const std::u16string& script)>;
void DefineEnginePageFunction(const std::u16string& name, EnginePageFunction handler = nullptr);

// The page also evaluates the launcher's read script: a function of a names list, called with a
// JSON array of names, "(function (names) {...})([...])", answering {name: {type, value}} or
// {name: {missing: true}} for each name, as the script would in a real page. Any other script
// gives "null".

// Local storage of the views made with a user data folder (keys and values as the page sees them).
void SetEngineStorageItem(const std::u16string& userDataFolder, const std::u16string& key,
                          const std::u16string& value);
std::map<std::u16string, std::u16string> EngineStorage(const std::u16string& userDataFolder);

// --- Views -------------------------------------------------------------------------------------
struct WebViewRecord {
  platform::HWND handle = 0;  // the control's window
  platform::HWND parent = 0;  // its form's window
  platform::WebViewSettings settings;
  bool ready = false;
  bool closed = false;  // closed or destroyed
  std::vector<std::u16string> navigations;
  int focusCalls = 0;
  int parentMoves = 0;  // ParentMoved calls
};
// Every view made since the reset, in creation order.
std::vector<WebViewRecord> WebViews();
// Every ExecuteScript since the reset, in the order the engine ran them (failed ones too).
std::vector<std::u16string> EngineScriptLog();

// Failures (0: succeed). Creation: views made from now on fail to be created (reported as the
// given kind: a runtime that lacks an interface the view needs is RuntimeTooOld). ExecuteScript:
// calls from now on fail with that HRESULT.
void FailWebViewCreation(platform::HRESULT result,
                         platform::WebViewFailure as = platform::WebViewFailure::Creation);
void FailExecuteScript(platform::HRESULT result);
// The engine's browser process dies now: every ready view reports ProcessFailed, and is no longer
// ready (its scripts fail).
void KillEngineProcess();
// While set, navigations complete without success (the page did not load).
void FailNavigation(bool fail);
// While set, the engine answers no script (a hung page): the results stay pending for ever.
void HangEngineScripts(bool hang);

// Events from the page, delivered later as the engine would: an accelerator key pressed or
// released while the page has the focus (as AcceleratorKeyPressed), a navigation or window
// request for an address outside the book (an empty document's address is let be), and a web
// message a document posted (its address and the message's JSON text).
void PressKeyInPage(platform::HWND view, platform::UINT message, platform::WPARAM virtualKey);
void RequestExternalAddress(platform::HWND view, const std::u16string& address);
void PostWebMessageFromPage(platform::HWND view, const std::u16string& source, const std::u16string& json);

// Modal loops (message boxes, modal forms, file dialogs) that started while an engine handler
// was on the stack since the reset; the program must keep this at 0.
int ModalLoopsInEngineHandlers();

}  // namespace sim
