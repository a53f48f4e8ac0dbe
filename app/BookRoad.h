// Which road a book opens on: the WebView2 engine with the movie emulator, or the WebBrowser
// control with the Flash Player, or neither (the reader is told what is missing).
#pragma once
#include <string>

inline constexpr char kPlayerRequired[] =
    "Adobe Flash Player 9 is required. Please install and launch again.";
inline constexpr char kEngineRuntimeRequired[] =
    "This book needs the Microsoft Edge WebView2 Runtime. Please install it and launch again.";

enum class TRoadKind { Engine, Player, None };

struct TBookRoad {
  TRoadKind kind = TRoadKind::None;
  std::string engineVersion;  // the engine's road: the runtime's version
  std::string message;        // no road: what the reader is told
};

// The engine's road when the emulator's files lie in programFolder and the runtime answers
// (preferred: a registered player of the blocking releases passes its check and shows nothing);
// otherwise the player's road when Flash Player 9 or later is registered. forcePlayer (the
// "/player" switch) leaves the engine out. Without a road, a book that brings the emulator on
// Windows 10 or later asks for the runtime (the player can't be installed there); any other, and
// any run with the switch, asks for the player.
TBookRoad DecideRoad(const std::string& programFolder, bool forcePlayer);

// The road for this process: the program's folder and its "/player" switch.
TBookRoad DecideProcessRoad();
