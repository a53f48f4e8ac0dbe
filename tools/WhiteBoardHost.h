// The whiteboard: a second window of the launcher that plays the drawing-board movie shipped
// beside the program, in the player control or, on the engine's road, in a view of the engine
// whose page plays it through the emulator. The launcher keeps one; closing it only hides it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/Flash.h"
#include "platform/Ui.h"
#include "platform/WebView.h"

// The movie: programFolder (ending in "\") followed by PagewickVantroSystem\WhiteBoard.swf.
std::string WhiteBoardMoviePath(const std::string& programFolder);

// How the whiteboard plays its movie.
struct TWhiteBoardSetup {
  std::string programFolder;
  // Set on the engine's road: the view's settings.
  std::optional<platform::WebViewSettings> engine;
  // The screen's dots per inch: the window's size scales from its 96-DPI size.
  int dpi = 96;
};

class TWhiteBoard : public platform::TForm {
public:
  explicit TWhiteBoard(TWhiteBoardSetup setup);
  ~TWhiteBoard() override;

  // Hosts the player control or the engine's view over the whole client area.
  void FormCreate() override;
  // A view whose engine failed is made again when the window is shown again.
  void FormShow() override;
  bool HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                     platform::LRESULT& result) override;

  // Null when the player control could not be made, and on the engine's road.
  platform::TShockwaveFlash* Flash() const { return FFlash.get(); }
  // Null on the player's road.
  platform::TWebView* View() const { return FView.get(); }

private:
  void MakeView();

  TWhiteBoardSetup FSetup;
  std::unique_ptr<platform::TShockwaveFlash> FFlash;
  std::unique_ptr<platform::TWebView> FView;
};

// Told when the whiteboard's view fails; the window is hidden.
inline constexpr char kWhiteBoardEngineFailed[] = "The whiteboard could not be started.";
// Posted to the whiteboard window by its view's failure (handled outside the engine's handler).
inline constexpr platform::UINT WM_PWV_WHITEBOARD_FAILED = 0x8000 + 23;

// Shows the one whiteboard window: made on first use, raised afterwards.
void ShowWhiteBoard(platform::FormPtr<TWhiteBoard>& board, const TWhiteBoardSetup& setup);
