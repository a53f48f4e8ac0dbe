// The page's requests (ActionId and ActionParam1 to ActionParam4) and how they are carried out.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/Windows.h"

struct TPageRequest {
  std::int32_t actionId = 0;
  std::string param1;
  // Nothing when the page's text does not narrow to the ANSI code page as it stands (a character
  // the code page lacks, or one that best fit would turn into a look-alike such as "\\" for a
  // full-width backslash): the text of a path or address, which no request may use then.
  std::optional<std::string> param2;
  std::string param3;
  std::string param4;
};

// What carrying out a request needs of the window that shows the book.
class TActionHost {
public:
  // The window: owner of the dialogs, target of the close request.
  virtual platform::HWND Window() const = 0;
  virtual void OpenCalculator() = 0;
  virtual void OpenNotepad() = 0;
  virtual void ShowWhiteBoard() = 0;
  // Opens a file or address with the shell's program for it.
  virtual void OpenResource(const std::string& path) = 0;
  // Runs a statement in the page.
  virtual void RunPageStatement(const std::string& statement) = 0;
  // A path the page built from its own address, in this machine's terms.
  virtual std::string LocalPath(const std::string& pagePath) const = 0;

protected:
  ~TActionHost() = default;
};

// Carries out one request: 1 runs a command (kind param1, command param2), 2 imports a file
// (kind param1, folder param2, tag param3); anything else is ignored.
void TakeAction(TActionHost& host, const TPageRequest& request);
