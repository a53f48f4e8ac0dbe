// The launcher's link with the page: statements, reads of the page's variables, the polling of
// its requests, page turns asked by other programs, keys and the diagnostic read-out. The window
// that shows the book owns the link and hands it its timer ticks, messages and keys.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/ActionRequests.h"
#include "bridge/PageEngine.h"
#include "platform/Ui.h"
#include "platform/Windows.h"

// Any process may send this to raise the launcher and show a page of the book (wParam).
inline constexpr platform::UINT WM_PWV_FLIP_TO_PAGE = 0x0400 + 112;
// The link's own messages to its window: the request read last is to be carried out; the
// diagnostic values have arrived.
inline constexpr platform::UINT WM_PWV_PAGE_REQUEST = 0x8000 + 20;
inline constexpr platform::UINT WM_PWV_PAGE_DIAGNOSTICS = 0x8000 + 21;

// What the link needs of the window that shows the book.
class TPageHost {
public:
  virtual void BringToFront() = 0;
  // Closes the book (Esc or F12 in a full-screen book).
  virtual void CloseBook() = 0;
  virtual bool FullScreen() const = 0;
  virtual void TakeAction(const TPageRequest& request) = 0;

protected:
  ~TPageHost() = default;
};

class TPageLink {
public:
  // window receives the link's posted messages; poll is the window's request timer.
  TPageLink(platform::HWND window, TPageHost& host, platform::TTimer& poll);
  ~TPageLink();
  TPageLink(const TPageLink&) = delete;
  TPageLink& operator=(const TPageLink&) = delete;

  // The engine showing the page; none: statements do nothing and every read fails.
  void SetEngine(std::unique_ptr<TPageEngine> engine);
  TPageEngine* Engine() const { return engine_.get(); }

  void Run(const std::string& statement);
  void Read(const std::vector<std::u16string>& names, TPageEngine::ReadDone done);
  std::string LocalPath(const std::string& pagePath) const;

  // The timer's tick: the page's request is read, cleared, then carried out, with the timer off
  // meanwhile (one request at a time). An engine that answers at once does it all in the tick;
  // another one answers in its handler, which only clears and posts WM_PWV_PAGE_REQUEST, since no
  // dialog may run inside an engine's handler. A failed read of a parameter leaves the timer off
  // and is reported.
  void Tick();
  // WM_PWV_FLIP_TO_PAGE: to the front, then the page is asked to show the page.
  void FlipToPage(platform::WPARAM page);
  // System command 1525: page 3, then ExternalAppId and uiLanguage in two message boxes.
  void Diagnostics();
  // A key message from the window's keyboard hook or from the engine: key releases go to the
  // page; in full-screen books Esc and F12 pressed close the book. Ctrl is as the keyboard holds
  // it now, or as given for a key that went earlier (one typed in the page).
  void Key(platform::UINT message, platform::WPARAM virtualKey);
  void Key(platform::UINT message, platform::WPARAM virtualKey, bool ctrlDown);
  // The link's posted messages; false for any other message.
  bool HandleMessage(platform::UINT message);

private:
  void TickAtOnce();
  void TickLater();
  std::vector<TPageValue> ReadNow(const std::vector<std::u16string>& names);

  platform::HWND window_;
  TPageHost& host_;
  platform::TTimer& poll_;
  std::unique_ptr<TPageEngine> engine_;
  bool reading_ = false;
  std::optional<TPageRequest> request_;
  std::exception_ptr requestFailure_;
  std::vector<TPageValue> diagnostics_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
