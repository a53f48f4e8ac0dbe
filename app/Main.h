// Launcher core: the process's run order, the launcher window and the opening of the book.
#pragma once
#include <string>

#include "app/Foreground.h"
#include "app/Launcher.h"

// The launching page lies beside the program under this fixed name.
inline constexpr char kLaunchingPageName[] = "pagewickvantro.html";

// The program folder (with its trailing "\") followed by the launching page's name.
std::string LaunchingPagePath();

// The whole run of the process: COM for the thread, the launcher window created hidden, the book
// opened and run modally, the window freed (also after an error), COM released. Whatever goes
// wrong on the way, the result (the process's exit code) is 0.
int RunProgram();
