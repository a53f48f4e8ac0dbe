// The script that reports key events in every document of the book (the top page and the frames
// of its origin): {"pwvKey": "down"|"up", "keyCode": <virtual key>, "ctrl": b, "alt": b} to the
// top page's window.chrome.webview. Only a person's keys count, not events made by a script; a
// document of another origin reaches no host. On its own, for the least engine host too.
#pragma once

// Captured at the window, before any of the page's own handlers can stop the event. The host is
// looked up at each key: the engine may give the page its window.chrome.webview after this runs.
inline constexpr char kPageKeysScript[] =
    "(function () {"
    " function report(kind, event) {"
    " if (!event.isTrusted || !event.keyCode) return;"
    " var hub;"
    " try { hub = window.top.chrome && window.top.chrome.webview; } catch (e) { return; }"
    " if (!hub) return;"
    " hub.postMessage({pwvKey: kind, keyCode: event.keyCode, ctrl: event.ctrlKey, alt: event.altKey}); }"
    " window.addEventListener(\"keydown\", function (e) { report(\"down\", e); }, true);"
    " window.addEventListener(\"keyup\", function (e) { report(\"up\", e); }, true); })();";
