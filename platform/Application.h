// The application object: the hidden application window that owns every form and carries the
// program's task-bar button, its title, and message processing.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Processes the calling thread's pending window messages, then returns (TApplication.ProcessMessages).
// Keys are routed as in a form's modal run (keyboard hook, hosted controls' accelerators).
void ProcessMessages();

// The application window (created on first use); a window handle as platform/Windows.h has it.
std::uintptr_t ApplicationHandle();
// The application title: the text of the application window and its task-bar button, in the
// ANSI code page. Until set it is the program's file name without extension.
std::string ApplicationTitle();
void SetApplicationTitle(const std::string& title);
// Restores the application window when it is minimised (TApplication.Restore).
void ApplicationRestore();
// Brings the application's last active window to the front (TApplication.BringToFront).
void ApplicationBringToFront();

}  // namespace platform
