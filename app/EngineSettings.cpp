/*
 * Builds the engine settings that the book and the whiteboard share, then adds each one's
 * document-created script and start address. The shared part keeps the profile in dataFolder and
 * serves programFolder at the book host.
 */
#include "app/EngineSettings.h"

#include "config/BookHost.h"
#include "config/Unicode.h"

namespace {

platform::WebViewSettings EngineSettings(const std::string& programFolder, const std::string& dataFolder) {
  platform::WebViewSettings settings;
  settings.userDataFolder = AnsiToWide(dataFolder);
  // Lets the movie play, sound included, before the reader has touched the page.
  settings.browserArguments = kAutoplayArgument;
  settings.virtualHost = AnsiToWide(kBookHost);
  settings.hostFolder = AnsiToWide(programFolder);
  return settings;
}

}  // namespace

platform::WebViewSettings BookEngineSettings(const std::string& programFolder,
                                             const std::string& dataFolder,
                                             const std::string& restoreScript,
                                             const std::string& startAddress) {
  auto settings = EngineSettings(programFolder, dataFolder);
  // The book's script carries the restore, so it is built for each opening; an empty restoreScript
  // leaves that part out.
  settings.documentCreatedScript = AnsiToWide(BookDocumentScript(restoreScript));
  settings.startAddress = AnsiToWide(startAddress);
  return settings;
}

platform::WebViewSettings WhiteBoardEngineSettings(const std::string& programFolder,
                                                   const std::string& dataFolder) {
  auto settings = EngineSettings(programFolder, dataFolder);
  // The whiteboard's page sets the emulator up itself.
  settings.documentCreatedScript = AnsiToWide(kEmulatorHintOffScript);
  settings.startAddress = AnsiToWide(kWhiteBoardAddress);
  return settings;
}
