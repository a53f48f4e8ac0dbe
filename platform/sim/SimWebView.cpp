// Simulated WebView2 engine: runtime discovery, DPI and web views over a scripted page, answering
// through the message loop.
#include "platform/sim/SimWebView.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

#include "platform/sim/Sim.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWindowsInternal.h"

namespace {

using platform::HRESULT;
using platform::HWND;

// Reported to ExecuteScript callers when the view is not ready at the time of the call.
constexpr HRESULT kNotReady = static_cast<HRESULT>(0x8007139F);  // ERROR_INVALID_STATE
// Reported when a script's view stopped being ready between the call and its run, and with
// ProcessFailed when KillEngineProcess takes a ready view down.
constexpr HRESULT kProcessGone = static_cast<HRESULT>(0x80070005);

// All simulated engine state lives in this one global; ResetEngine replaces it wholesale, so any
// field added here starts fresh after each reset.
struct Engine {
  std::optional<platform::EngineRuntime> runtime;
  // Each FindEngineRuntime argument, appended in call order and never deduplicated.
  std::vector<std::string> runtimeQueries;
  int dpi = 96;
  int dpiAwareCalls = 0;
  // The form count is taken at the first MakeProcessDpiAware call only; later calls leave it
  // alone.
  int formsBeforeDpiAware = 0;
  std::map<std::u16string, sim::JsValue> variables;
  std::map<std::u16string, sim::EnginePageFunction> functions;
  std::map<std::u16string, std::map<std::u16string, std::u16string>> storage;
  // Indexed by TWebView::Impl::index; entries are never removed (closed views stay, with closed
  // set), so indexes stay valid until the next reset.
  std::vector<sim::WebViewRecord> views;
  std::vector<std::u16string> scriptLog;
  // Zero means creation succeeds; the value is read when a view is constructed, not when its
  // creation result is delivered.
  HRESULT failCreation = 0;
  platform::WebViewFailure failCreationAs = platform::WebViewFailure::Creation;
  // Zero means scripts succeed; read at each ExecuteScript call.
  HRESULT failScript = 0;
  bool hang = false;
  bool failNavigation = false;
  int generation = 0;  // views of an earlier reset are forgotten
};

Engine engine;

// The generation survives the reset and grows by one, so Impl objects made before it no longer
// match and Record gives them nullptr instead of an index into the new, shorter views list.
void ResetEngine() {
  const int generation = engine.generation + 1;
  engine = Engine{};
  engine.generation = generation;
}
sim::ResetHook hook(&ResetEngine);

// Encodes UTF-16 as UTF-8. A high surrogate followed by another unit is combined with it: D83D
// DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four bytes. 0xE9 becomes C3 A9.
std::string Utf8(const std::u16string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size())
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Decodes UTF-8 into UTF-16: the lead byte sets how many continuation bytes follow, and code
// points from 0x10000 up are split into a surrogate pair. C3 A9 gives (0xC3 & 0x1F) << 6 | 0x29 =
// 0xE9. A sequence cut short by the end of the text keeps the bits read so far.
std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += 1 + extra;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

// Builds the {type, value} pair the read script reports for one variable; Null reports type
// object, as typeof null does in a page.
nlohmann::json TypedValue(const sim::JsValue& v) {
  using Type = sim::JsValue::Type;
  switch (v.type) {
    case Type::Undefined: return {{"type", "undefined"}, {"value", nullptr}};
    case Type::Null: return {{"type", "object"}, {"value", nullptr}};
    case Type::Number:
      // JSON.stringify writes NaN and the infinities as null.
      if (!std::isfinite(v.number)) return {{"type", "number"}, {"value", nullptr}};
      // Integral values below this bound are stored as integers so dump() writes 3 rather than
      // 3.0, matching JSON.stringify.
      if (v.number == std::floor(v.number) && std::fabs(v.number) < 9007199254740992.0)
        return {{"type", "number"}, {"value", static_cast<long long>(v.number)}};
      return {{"type", "number"}, {"value", v.number}};
    case Type::String: return {{"type", "string"}, {"value", Utf8(v.text)}};
    case Type::Boolean: return {{"type", "boolean"}, {"value", v.boolean}};
    // An object's value is its String() text, not a serialization of its members.
    case Type::Object: return {{"type", "object"}, {"value", Utf8(v.text)}};
    case Type::Function: return {{"type", "function"}, {"value", nullptr}};
  }
  return nullptr;
}

// The launcher's read script: "(function (names) {...})([...])".
std::optional<std::u16string> EvaluateRead(const std::u16string& script) {
  // Only scripts beginning with this prefix and ending in "])" count as read scripts; anything
  // else gets nullopt so Evaluate can answer null.
  static constexpr char16_t kStart[] = u"(function (names)";
  if (script.rfind(kStart, 0) != 0) return std::nullopt;
  // The last "([" marks the argument list; the substring from its bracket up to, but not
  // including, the final ")" is the JSON array of names.
  const auto open = script.rfind(u"([");
  if (open == std::u16string::npos || script.size() < 2 ||
      script.compare(script.size() - 2, 2, u"])") != 0)
    return std::nullopt;
  // Parsing without exceptions yields a discarded value on bad JSON, which fails the array check
  // below and answers null.
  const auto list = nlohmann::json::parse(Utf8(script.substr(open + 1, script.size() - open - 2)),
                                          nullptr, false);
  if (!list.is_array()) return u"null";
  nlohmann::json out = nlohmann::json::object();
  // Example: names ["a","b"] with only a set to Number(3) gives
  // {"a":{"type":"number","value":3},"b":{"missing":true}}. A name repeated in the list appears
  // once in the answer.
  for (const auto& name : list) {
    if (!name.is_string()) return u"null";
    const std::string key = name.get<std::string>();
    const auto it = engine.variables.find(FromUtf8(key));
    out[key] = it == engine.variables.end() ? nlohmann::json{{"missing", true}} : TypedValue(it->second);
  }
  return FromUtf8(out.dump());
}

// Page functions are tried in name order; the first whose name followed by "(" starts the script
// wins, and one defined without a handler answers null. Only after that is the read script tried.
std::u16string Evaluate(const std::u16string& script) {
  for (const auto& [name, handler] : engine.functions)
    if (script.rfind(name + u"(", 0) == 0) return handler ? handler(script) : u"null";
  if (auto read = EvaluateRead(script)) return *read;
  return u"null";
}

// Gives nullptr for a view created before the last reset, even when its index would fit the new
// list.
sim::WebViewRecord* Record(int generation, std::size_t index) {
  if (generation != engine.generation || index >= engine.views.size()) return nullptr;
  return &engine.views[index];
}

}  // namespace

namespace sim {

void SetEngineRuntime(std::optional<platform::EngineRuntime> runtime) {
  engine.runtime = std::move(runtime);
}
std::vector<std::string> EngineRuntimeQueries() { return engine.runtimeQueries; }
void SetWindowDpi(int dpi) { engine.dpi = dpi; }
int DpiAwareCalls() { return engine.dpiAwareCalls; }
int FormsBeforeDpiAware() { return engine.formsBeforeDpiAware; }

void SetEnginePageVariable(const std::u16string& name, const JsValue& value) {
  engine.variables[name] = value;
}
void RemoveEnginePageVariable(const std::u16string& name) { engine.variables.erase(name); }
void DefineEnginePageFunction(const std::u16string& name, EnginePageFunction handler) {
  engine.functions[name] = std::move(handler);
}

void SetEngineStorageItem(const std::u16string& userDataFolder, const std::u16string& key,
                          const std::u16string& value) {
  engine.storage[userDataFolder][key] = value;
}
std::map<std::u16string, std::u16string> EngineStorage(const std::u16string& userDataFolder) {
  // operator[] inserts an empty map for an unknown folder, so asking about a folder also creates
  // its entry.
  return engine.storage[userDataFolder];
}

// Copies of the records as they are now; later changes to the views do not reach the returned
// vector.
std::vector<WebViewRecord> WebViews() { return engine.views; }
std::vector<std::u16string> EngineScriptLog() { return engine.scriptLog; }
void FailWebViewCreation(HRESULT result, platform::WebViewFailure as) {
  engine.failCreation = result;
  engine.failCreationAs = as;
}
void FailExecuteScript(HRESULT result) { engine.failScript = result; }
void HangEngineScripts(bool hang) { engine.hang = hang; }
void FailNavigation(bool fail) { engine.failNavigation = fail; }
// Counted by NoteModalLoop in the windows simulation, which counts only while a posted engine task
// is running.
int ModalLoopsInEngineHandlers() { return detail::GetWorld().modalLoopsInEngineHandlers; }

}  // namespace sim

namespace platform {

// Per-view link into the engine: generation and index locate its WebViewRecord, and alive tells
// posted tasks whether the view still exists.
struct TWebView::Impl {
  TWebView* view = nullptr;
  int generation = 0;
  std::size_t index = 0;
  // Shared with every posted task, so a task outliving the view can still read the flag; Close
  // sets it false before the view is freed.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);

  sim::WebViewRecord* Record() const { return ::Record(generation, index); }

  // Runs an engine handler later, unless the view has been closed meanwhile.
  void Later(std::function<void(TWebView&)> step) {
    // Captures alive and the raw view pointer by value; the pointer is dereferenced only while the
    // flag is still true.
    sim::detail::PostEngineTask([alive = alive, view = view, step = std::move(step)] {
      if (*alive) step(*view);
    });
  }
};

// Records every query and answers whatever SetEngineRuntime set, whatever the folder.
std::optional<EngineRuntime> FindEngineRuntime(const std::string& programFolder) {
  engine.runtimeQueries.push_back(programFolder);
  return engine.runtime;
}

bool IsWindows10OrLater() {
  // Reads only the major version set by sim::SetVersion, so 10 with any minor version counts.
  return sim::detail::GetWorld().version.dwMajorVersion >= 10;
}

void MakeProcessDpiAware() {
  // The post-increment makes the form snapshot happen on the first call alone: the count goes 0 to
  // 1 there and is skipped afterwards.
  if (engine.dpiAwareCalls++ == 0) engine.formsBeforeDpiAware = static_cast<int>(sim::Forms().size());
}

// The window argument is ignored; every window reports the one DPI.
int WindowDpi(HWND) { return engine.dpi; }

TWebView::TWebView(TForm& parent, const WebViewSettings& settings)
    : TControl(parent, TAlign::alClient), impl_(std::make_unique<Impl>()) {
  // The control gets its own simulated window, whose handle identifies the view to the page event
  // functions below.
  sim::WindowRecord window;
  window.className = "TWebView";
  window.visible = true;
  Attach(sim::detail::NewWindow(window));
  impl_->view = this;
  impl_->generation = engine.generation;
  // The index is taken before the push, so it is this record's position in views.
  impl_->index = engine.views.size();
  sim::WebViewRecord record;
  record.handle = Handle();
  record.parent = parent.Handle();
  record.settings = settings;
  engine.views.push_back(record);

  // The failure settings are copied now, so changing them after construction does not affect this
  // view.
  const HRESULT failure = engine.failCreation;
  const WebViewFailure failAs = engine.failCreationAs;
  // Creation completes on a later loop turn: either OnFailure, leaving the record not ready, or
  // ready with the start address recorded and OnReady called.
  impl_->Later([failure, failAs](TWebView& view) {
    auto* record = view.GetImpl().Record();
    if (!record) return;
    if (failure != 0) {
      if (view.OnFailure) view.OnFailure(failAs, failure);
      return;
    }
    record->ready = true;
    record->navigations.push_back(record->settings.startAddress);
    if (view.OnReady) view.OnReady();
    // Navigation completes on a turn after OnReady, and FailNavigation is read when this runs, not
    // when the view was made.
    view.GetImpl().Later([](TWebView& view) {
      if (view.OnNavigationCompleted) view.OnNavigationCompleted(!engine.failNavigation);
    });
  });
}

// Closing here makes tasks already queued for this view skip it once it is destroyed.
TWebView::~TWebView() { Close(); }

bool TWebView::Ready() const {
  const auto* record = impl_->Record();
  // False for a view from before a reset, a closed view, a failed creation and a view whose engine
  // process was killed.
  return record && record->ready && !record->closed;
}

void TWebView::ExecuteScript(const std::u16string& script, ScriptDone done) {
  // Even the not-ready answer arrives on a later turn, never inside this call.
  if (!Ready()) {
    impl_->Later([done](TWebView&) {
      if (done) done(kNotReady, u"");
    });
    return;
  }
  // The failure is captured at call time; hang and readiness are checked when the task runs.
  const HRESULT failure = engine.failScript;
  impl_->Later([script, done, failure](TWebView& view) {
    // A hung script is neither logged nor answered; nothing retries it, so done is never called.
    if (engine.hang) return;
    engine.scriptLog.push_back(script);
    // Injected failures are logged before failing, so the log holds them too.
    if (failure != 0) {
      if (done) done(failure, u"");
      return;
    }
    // The view may have lost its engine process between the call and this run; closing it instead
    // would have stopped the task through alive.
    if (!view.Ready()) {
      if (done) done(kProcessGone, u"");
      return;
    }
    const std::u16string json = Evaluate(script);
    if (done) done(0, json);
  });
}

void TWebView::Focus() {
  if (auto* record = impl_->Record()) ++record->focusCalls;
}

void TWebView::ParentMoved() {
  if (auto* record = impl_->Record()) ++record->parentMoves;
}

// Also runs from the destructor after an explicit Close; repeating both steps changes nothing.
void TWebView::Close() {
  *impl_->alive = false;
  if (auto* record = impl_->Record()) {
    record->closed = true;
    record->ready = false;
  }
}

}  // namespace platform

namespace sim {

namespace {

// nullptr unless the handle is a live window whose control is a TWebView.
platform::TWebView* LiveView(HWND handle) {
  auto* entry = detail::FindLive(handle);
  return entry ? dynamic_cast<platform::TWebView*>(entry->control) : nullptr;
}

}  // namespace

void KillEngineProcess() {
  // Views whose creation never succeeded have no engine process to lose.
  for (auto& record : engine.views) {
    if (record.closed || !record.ready) continue;
    // Readiness drops at once, so ExecuteScript calls made before the failure event is delivered
    // already get kNotReady.
    record.ready = false;
    // A record whose window is gone gets no event but still stops being ready.
    if (auto* view = LiveView(record.handle))
      view->GetImpl().Later([](platform::TWebView& view) {
        if (view.OnFailure)
          view.OnFailure(platform::WebViewFailure::ProcessFailed, kProcessGone);
      });
  }
}

void PressKeyInPage(HWND handle, platform::UINT message, platform::WPARAM virtualKey) {
  // Events for a handle that is not a live TWebView are dropped without notice.
  if (auto* view = LiveView(handle))
    view->GetImpl().Later([message, virtualKey](platform::TWebView& view) {
      if (view.OnKey) view.OnKey(message, virtualKey);
    });
}

void RequestExternalAddress(HWND handle, const std::u16string& address) {
  // Empty-document addresses are dropped before any view lookup, and no event is posted.
  if (platform::IsEmptyDocumentAddress(address)) return;
  if (auto* view = LiveView(handle))
    view->GetImpl().Later([address](platform::TWebView& view) {
      if (view.OnExternalAddress) view.OnExternalAddress(address);
    });
}

void PostWebMessageFromPage(HWND handle, const std::u16string& source, const std::u16string& json) {
  if (auto* view = LiveView(handle))
    view->GetImpl().Later([source, json](platform::TWebView& view) {
      if (view.OnWebMessage) view.OnWebMessage(source, json);
    });
}

}  // namespace sim
