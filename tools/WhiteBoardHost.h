// The whiteboard: a second window of the launcher that plays the drawing-board movie shipped
// beside the program. The launcher keeps one; closing it only hides it.
#pragma once
#include <memory>
#include <string>

#include "platform/Flash.h"
#include "platform/Ui.h"

// The movie: the program's folder followed by PagewickVantroSystem\WhiteBoard.swf.
std::string WhiteBoardMoviePath();

class TWhiteBoard : public platform::TForm {
public:
  TWhiteBoard();
  ~TWhiteBoard() override;

  // Hosts the player control over the whole client area and gives it the movie.
  void FormCreate() override;

  // Null when the player control could not be made.
  platform::TShockwaveFlash* Flash() const { return FFlash.get(); }

private:
  std::unique_ptr<platform::TShockwaveFlash> FFlash;
};
