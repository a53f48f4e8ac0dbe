// A book page run by the stand-in browser control (tests/fixtures/standin-browser): the control
// registered in place of the system's for the test's time, the page's log and its command file.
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

}  // namespace e2e
