// Companion programs beside the book: the text editor and the calculator, started as child
// processes, raised instead of started twice, and closed with the launcher.
#pragma once
#include <string>

#include "platform/Process.h"
#include "platform/Windows.h"

// One companion program: what starts it and how its main window is known.
struct TCompanion {
  const char* CommandLine;   // also the program's file name in the system folder
  const char* WindowClass;   // its main window's class (compared ignoring case)
  platform::UINT FailureText;  // string-table text shown when it can't be started
};

extern const TCompanion kNotepad;
extern const TCompanion kCalculator;

// True when the handle is not zero and the process has not ended yet.
bool IsProcessRunning(const platform::KernelHandle& process);

// The first top-level window, in the system's order, that belongs to the process and whose class
// name equals className ignoring case (under the user's locale); 0 when there is none.
platform::HWND FindProcessWindow(platform::DWORD processId, const std::string& className);

// Raises the companion's window when it runs; otherwise (ending a copy that shows no such window)
// starts it from the system folder into record. A start that fails is told in a message box.
void OpenCompanion(platform::ProcessInformation& record, const TCompanion& companion);
// Asks a running companion's window to close (without waiting), or ends a companion that shows
// no window.
void CloseCompanion(platform::ProcessInformation& record, const TCompanion& companion);
