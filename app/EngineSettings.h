// How the engine is set up on the engine's road, for the book and for the whiteboard.
#pragma once
#include <string>

#include "platform/WebView.h"

// The emulator's settings: play at once, no unmute overlay, no splash screen.
inline constexpr char kEmulatorSettingsScript[] =
    "window.RufflePlayer = {config: {autoplay: \"on\", unmuteOverlay: \"hidden\", splashScreen: false}};";
// Where the engine draws on the CPU, the emulator lays a hint about hardware acceleration over
// the movie at the first mouseover: it takes the reader's first click and links to a web page.
// Its players' shadow roots get a style that keeps it hidden; the rest of the emulator's own
// interface is left as it is. For every document, frames included.
inline constexpr char kEmulatorHintOffScript[] =
    "(function () { var attach = Element.prototype.attachShadow;"
    " if (!attach) return;"
    " Element.prototype.attachShadow = function (init) {"
    " var root = attach.call(this, init);"
    " if (/^ruffle-/.test(this.localName)) {"
    " var style = document.createElement(\"style\");"
    " style.textContent = \"#hardware-acceleration-modal { display: none !important; }\";"
    " root.appendChild(style); }"
    " return root; }; })();";
inline constexpr char16_t kAutoplayArgument[] = u"--autoplay-policy=no-user-gesture-required";

// The book's document-created script: in every document the emulator's hint kept hidden and the
// key events reported to the launcher; in the top page only, the emulator's settings, the restore of the reader's data, then the emulator's
// script added once the page is parsed. Frames get no settings: the emulator loads itself into
// the book's frames, but not into one that already has settings of its own, whose movies would
// then not play.
std::string BookDocumentScript(const std::string& restoreScript);

// The engine for the book: the profile in dataFolder, the virtual host serving programFolder,
// the document-created script and the start address.
platform::WebViewSettings BookEngineSettings(const std::string& programFolder,
                                             const std::string& dataFolder,
                                             const std::string& restoreScript,
                                             const std::string& startAddress);
// The whiteboard's view of the same environment: its page plays the movie through the emulator
// (its document-created script keeps the emulator's hint hidden).
platform::WebViewSettings WhiteBoardEngineSettings(const std::string& programFolder,
                                                   const std::string& dataFolder);
