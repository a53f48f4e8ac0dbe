// Shared parts of the Windows user-interface layer.
#pragma once
#include <windows.h>

#include <string>

#include "platform/Ui.h"

namespace platform::win32 {

// Keyboard messages that the framework routes: WM_KEYFIRST..0x108.
inline bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= 0x0108; }

// One message taken from the thread's queue: hosted controls' accelerators first, then
// TranslateMessage and DispatchMessage.
void DispatchThreadMessage(MSG& msg);

// Offers a keyboard message aimed at a hosted control's windows to that control's in-place
// active object; true when the control took it.
bool TranslateHostedAccelerator(MSG& msg);

// The application window as a Win32 handle (made on first use).
::HWND ApplicationWindow();

// The window to own a message box: the thread's active window, else the application window.
::HWND MessageBoxOwner();

// The form's font and background brush (both live as long as the form).
::HFONT FormFont(platform::TForm& form);
::HBRUSH FormBrush(platform::TForm& form);

// The whole text of a window (caption or control text).
std::u16string WindowText(::HWND window);

// Text in the ANSI code page to UTF-16 and back.
std::wstring AnsiToW(const std::string& text);

}  // namespace platform::win32
