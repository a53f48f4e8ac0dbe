// What the page link needs of the engine that shows the page: statements run in the page and
// reads of its global variables. The WebBrowser control answers before a call returns; the
// WebView2 engine answers later, on a turn of the message loop.
#pragma once
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Browser.h"

// A page variable as the engine gave it, or why it could not be read.
struct TPageValue {
  platform::Variant value;
  std::exception_ptr failure;  // set when the read failed
};

// An integer read: the value's standard conversion; 0 for a failed read or a value that does not
// convert.
std::int32_t PageInteger(const TPageValue& value);
// A text read (ANSI): the value's standard conversion; a failed read or a value that does not
// convert raises.
std::string PageText(const TPageValue& value);
// A text read that becomes a path: nothing when it does not narrow to the ANSI code page as it
// stands, so that no look-alike of a separator or a dot (best fit) and no stand-in character
// comes into a path. A failed read raises.
std::optional<std::string> PagePathText(const TPageValue& value);

class TPageEngine {
public:
  virtual ~TPageEngine() = default;
  // Runs a statement in the page. What it gives and how it fails in the page are the page's
  // affair; a page that can't be reached at all may raise (the WebBrowser's Document read).
  virtual void Run(const std::string& statement) = 0;
  using ReadDone = std::function<void(std::vector<TPageValue> values)>;
  // Reads global variables of the page's window: done gets one value per name, in order, and is
  // called exactly once (before Read returns when AnswersAtOnce).
  virtual void Read(const std::vector<std::u16string>& names, ReadDone done) = 0;
  virtual bool AnswersAtOnce() const = 0;
  // A path or address of the page's own (a request's file) as a path of this machine: what the
  // page builds from its own address names the program folder in the engine's terms.
  virtual std::string LocalPath(const std::string& pagePath) const = 0;
};
