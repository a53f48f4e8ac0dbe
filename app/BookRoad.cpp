/*
 * Picks the book's road: the engine when the emulator and a runtime are found, else a registered
 * player, else a message naming what is missing.
 */
#include "app/BookRoad.h"

#include "app/CommandLine.h"
#include "config/Paths.h"
#include "config/Unicode.h"
#include "environment/Emulator.h"
#include "environment/FlashPlayer.h"
#include "platform/Text.h"
#include "platform/WebView.h"

TBookRoad DecideRoad(const std::string& programFolder, bool forcePlayer) {
  const bool emulator = !forcePlayer && EmulatorPresent(programFolder);
  if (emulator)
    if (const auto runtime = platform::FindEngineRuntime(programFolder))
      return {TRoadKind::Engine, WideToAnsi(runtime->version), {}};
  if (IsFlashPlayerInstalled("9")) return {TRoadKind::Player, {}, {}};
  // With forcePlayer set, emulator is false, so the message asks for the player even on Windows
  // 10.
  const bool needsRuntime = emulator && platform::IsWindows10OrLater();
  return {TRoadKind::None, {}, needsRuntime ? kEngineRuntimeRequired : kPlayerRequired};
}

TBookRoad DecideProcessRoad() {
  return DecideRoad(ExtractFilePath(platform::GetModuleFileNameA()), HasSwitch("/player"));
}
