// Bringing a top-level window to the foreground, also from a process that the system would not
// let take the foreground by a plain call.
#pragma once
#include "platform/Windows.h"

// Restores the window when minimised and tries to make it the foreground window; true when it
// is the foreground window afterwards.
bool ForceForeground(platform::HWND hWnd);
