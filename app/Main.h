// Launcher core: the process's run order, the launcher window and the opening of the book.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/Launcher.h"

// The launching page lies beside the program under this fixed name.
inline constexpr char kLaunchingPageName[] = "pagewickvantro.html";

// The program folder (with its trailing "\") followed by the launching page's name.
std::string LaunchingPagePath();

// The whole run of the process: COM for the thread, the book's road chosen (on the engine's road
// the process becomes DPI aware before its first window), the launcher window created hidden with
// the reader's data store of that road, the book opened and run modally, the window freed (also
// after an error), COM released. Whatever goes wrong on the way, the result (the process's exit
// code) is 0.
// makeEngineStore gives the engine's road its store of the reader's data (the reader-data store
// unless a test brings its own).
int RunProgram(const std::function<std::unique_ptr<TEngineStore>()>& makeEngineStore = MakeReaderEngineStore);
