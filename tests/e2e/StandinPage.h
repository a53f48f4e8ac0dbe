// A book page run by the stand-in browser control (tests/fixtures/standin-browser): the control
// registered in place of the system's for the test's time, the page's log and its command file,
// and the stand-in's plain view of the page inside the launcher window.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "E2eSupport.h"

namespace e2e {

std::string StandinBrowser();

class StandinPage {
public:
  // Registers the stand-in and points its log and command file into the book folder (through
  // the environment the launcher inherits).
  explicit StandinPage(const BookFolder& book);
  ~StandinPage();
  StandinPage(const StandinPage&) = delete;
  StandinPage& operator=(const StandinPage&) = delete;

  // Hands statements to the page and waits until they have run; false on a timeout.
  bool Run(const std::string& statements, DWORD milliseconds = 10000) const;
  std::vector<std::string> Log() const;
  // Waits until the log holds the line; false on a timeout.
  bool WaitForLine(const std::string& line, DWORD milliseconds = 10000) const;

private:
  ServerRegistration registration_;
  std::string log_;
  std::string commands_;
};

// The view's title, status line and buttons, read from outside; texts in UTF-8.
std::string PageTitle(HWND launcherWindow);
std::string StatusLine(HWND launcherWindow);
// Waits until the status line shows the text; false on a timeout.
bool WaitForStatus(HWND launcherWindow, const std::string& text, DWORD milliseconds = 10000);
// The view's push button with this label, once the page shows it; null on a timeout.
HWND WaitForPageButton(HWND launcherWindow, const std::string& label, DWORD milliseconds = 10000);
// Clicks a native button: it takes a press and a release of the mouse and tells its window,
// wherever other windows stand on the screen.
void ClickButton(HWND button);

}  // namespace e2e
