/*
 * Passes statements and variable reads to the page's engine; with none, statements are dropped and
 * every read fails. Each timer tick reads ActionId and the four parameters, clears the page's
 * request and hands it to the host. An engine that answers at once does this inside the tick;
 * otherwise the request or its failure is stored and WM_PWV_PAGE_REQUEST is posted for
 * HandleMessage. Callbacks hold alive_ and do nothing once the link is destroyed.
 */
#include "bridge/PageLink.h"

#include <stdexcept>

#include "bridge/PageCalls.h"

using namespace platform;

namespace {

const std::vector<std::u16string> kRequestNames = {u"ActionId", u"ActionParam1", u"ActionParam2",
                                                   u"ActionParam3", u"ActionParam4"};
const std::vector<std::u16string> kDiagnosticNames = {u"ExternalAppId", u"uiLanguage"};

// Reads without a page: as a member read of an empty value.
std::vector<TPageValue> WithoutPage(std::size_t count) {
  // Each value gets the exception from a read of its own; a read that did not throw would leave
  // that value without a failure.
  std::vector<TPageValue> values(count);
  for (auto& value : values) {
    try {
      (void)Variant().ReadMember(u"parentWindow");
    } catch (const std::exception&) {
      value.failure = std::current_exception();
    }
  }
  return values;
}

}  // namespace

TPageLink::TPageLink(HWND window, TPageHost& host, TTimer& poll)
    : window_(window), host_(host), poll_(poll) {}

TPageLink::~TPageLink() { *alive_ = false; }

void TPageLink::SetEngine(std::unique_ptr<TPageEngine> engine) { engine_ = std::move(engine); }

void TPageLink::Run(const std::string& statement) {
  if (engine_) engine_->Run(statement);
}

void TPageLink::Read(const std::vector<std::u16string>& names, TPageEngine::ReadDone done) {
  if (engine_)
    engine_->Read(names, std::move(done));
  else
    done(WithoutPage(names.size()));
}

std::string TPageLink::LocalPath(const std::string& pagePath) const {
  return engine_ ? engine_->LocalPath(pagePath) : pagePath;
}

// Only for an engine that answers inside Read, or for no engine, where WithoutPage answers at
// once; any other engine raises the logic_error.
std::vector<TPageValue> TPageLink::ReadNow(const std::vector<std::u16string>& names) {
  std::vector<TPageValue> values;
  bool answered = false;
  Read(names, [&](std::vector<TPageValue> read) {
    values = std::move(read);
    answered = true;
  });
  if (!answered) throw std::logic_error("the engine did not answer at once");
  return values;
}

void TPageLink::Tick() {
  if (!engine_ || engine_->AnswersAtOnce())
    TickAtOnce();
  else
    TickLater();
}

// The timer is off while a request is carried out, so that a dialog or message box never lets
// a second request start. A tick that raises leaves it off: the error box it shows would
// otherwise be followed by another one every tick.
void TPageLink::TickAtOnce() {
  try {
    // An ActionId below 1, such as 0 after a clear, means no request, and the timer is left
    // running.
    const std::int32_t actionId = PageInteger(ReadNow({u"ActionId"})[0]);
    if (actionId < 1) return;
    poll_.SetEnabled(false);
    TPageRequest request;
    request.actionId = actionId;
    request.param1 = PageText(ReadNow({u"ActionParam1"})[0]);
    request.param2 = PagePathText(ReadNow({u"ActionParam2"})[0]);
    request.param3 = PageText(ReadNow({u"ActionParam3"})[0]);
    request.param4 = PageText(ReadNow({u"ActionParam4"})[0]);
    Run(RequireTakeActionStatement());
    host_.TakeAction(request);
    poll_.SetEnabled(true);
  } catch (...) {
    poll_.SetEnabled(false);
    throw;
  }
}

// One read of the whole request; the clear is queued before anything could read ActionId again.
void TPageLink::TickLater() {
  // One read at a time, and none while a read request or its failure still waits for
  // WM_PWV_PAGE_REQUEST.
  if (reading_ || request_ || requestFailure_) return;
  reading_ = true;
  engine_->Read(kRequestNames, [this, alive = alive_](std::vector<TPageValue> values) {
    if (!*alive) return;
    reading_ = false;
    const std::int32_t actionId = PageInteger(values[0]);
    if (actionId < 1) return;
    poll_.SetEnabled(false);
    try {
      request_ = TPageRequest{actionId, PageText(values[1]), PagePathText(values[2]),
                              PageText(values[3]), PageText(values[4])};
      Run(RequireTakeActionStatement());
    } catch (...) {
      request_.reset();
      requestFailure_ = std::current_exception();
    }
    // Posted after a failure too, so HandleMessage raises it outside the engine's handler; the
    // timer stays off until a request is carried out.
    PostMessageA(window_, WM_PWV_PAGE_REQUEST, 0, 0);
  });
}

bool TPageLink::HandleMessage(UINT message) {
  if (message == WM_PWV_PAGE_REQUEST) {
    // Exchanged for null as it is rethrown, so each failure is reported once; the timer stays off
    // as the callback left it.
    if (requestFailure_) std::rethrow_exception(std::exchange(requestFailure_, nullptr));
    if (!request_) return true;
    // Moved out and cleared before the action, so a nested WM_PWV_PAGE_REQUEST handled during a
    // dialog in TakeAction finds nothing to repeat.
    const TPageRequest request = std::move(*request_);
    request_.reset();
    try {
      host_.TakeAction(request);
    } catch (...) {
      poll_.SetEnabled(false);
      throw;
    }
    poll_.SetEnabled(true);
    return true;
  }
  if (message == WM_PWV_PAGE_DIAGNOSTICS) {
    const auto values = std::exchange(diagnostics_, {});
    if (values.size() != kDiagnosticNames.size()) return true;
    ShowMessage(std::to_string(PageInteger(values[0])));
    ShowMessage(PageText(values[1]));
    return true;
  }
  return false;
}

void TPageLink::FlipToPage(WPARAM page) {
  host_.BringToFront();
  // WPARAM is cut to 32 bits and then taken as signed: wParam 0xFFFFFFFF gives page -1, and
  // 0x100000005 gives 5.
  Run(FlipToPageStatement(static_cast<std::int32_t>(static_cast<std::uint32_t>(page))));
}

void TPageLink::Diagnostics() {
  SendMessageA(window_, WM_PWV_FLIP_TO_PAGE, 3, 0);
  if (!engine_ || engine_->AnswersAtOnce()) {
    ShowMessage(std::to_string(PageInteger(ReadNow({u"ExternalAppId"})[0])));
    ShowMessage(PageText(ReadNow({u"uiLanguage"})[0]));
    return;
  }
  engine_->Read(kDiagnosticNames, [this, alive = alive_](std::vector<TPageValue> values) {
    if (!*alive) return;
    diagnostics_ = std::move(values);
    PostMessageA(window_, WM_PWV_PAGE_DIAGNOSTICS, 0, 0);
  });
}

void TPageLink::Key(UINT message, WPARAM virtualKey) {
  // Only releases use Ctrl, so only they read the keyboard; GetKeyState below 0 means Ctrl is
  // down.
  if (message == WM_KEYUP) Key(message, virtualKey, GetKeyState(VK_CONTROL) < 0);
  else Key(message, virtualKey, false);
}

// The key is never swallowed.
void TPageLink::Key(UINT message, WPARAM virtualKey, bool ctrlDown) {
  const auto key = static_cast<std::int32_t>(virtualKey);
  // In a full-screen book other key-downs do nothing, while key-ups still go to the page; system
  // key messages take neither branch.
  if (host_.FullScreen() && message == WM_KEYDOWN) {
    if (key == VK_ESCAPE || key == VK_F12) host_.CloseBook();
  } else if (message == WM_KEYUP) {
    Run(HandleKeyboardStatement(key, ctrlDown));
  }
}
