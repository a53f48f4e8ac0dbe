// How the engine is set up on the engine's road, for the book and for the whiteboard.
#pragma once
#include <string>

#include "platform/WebView.h"

// The emulator's settings: play at once, no unmute overlay, no splash screen.
inline constexpr char kEmulatorSettingsScript[] =
    "window.RufflePlayer = {config: {autoplay: \"on\", unmuteOverlay: \"hidden\", splashScreen: false}};";
inline constexpr char16_t kAutoplayArgument[] = u"--autoplay-policy=no-user-gesture-required";

// The book's document-created script, acting in the top page only: the emulator's settings, the
// restore of the reader's data, then the emulator's script added once the page is parsed. Frames
// are left alone: the emulator loads itself into the book's frames, but not into one that already
// has settings of its own, whose movies would then not play.
std::string BookDocumentScript(const std::string& restoreScript);

// The engine for the book: the profile in dataFolder, the virtual host serving programFolder,
// the document-created script and the start address.
platform::WebViewSettings BookEngineSettings(const std::string& programFolder,
                                             const std::string& dataFolder,
                                             const std::string& restoreScript,
                                             const std::string& startAddress);
// The whiteboard's view of the same environment: its page plays the movie through the emulator.
platform::WebViewSettings WhiteBoardEngineSettings(const std::string& programFolder,
                                                   const std::string& dataFolder);
