// The player's ActiveX control ({D27CDB6E-AE6D-11cf-96B8-444553540000}) hosted in a form.
//
// Apartment-threaded COM: use it on the user-interface thread only, after COM has been
// initialised for it.
#pragma once
#include <memory>
#include <string>

#include "platform/Browser.h"
#include "platform/Ui.h"

namespace platform {

// A child control filling its form's client area and following its size. Construction raises
// EOleError when the control can't be created or embedded.
class TShockwaveFlash : public TControl {
public:
  explicit TShockwaveFlash(TForm& parent);
  ~TShockwaveFlash() override;

  // The Movie property (dispatch id 102): the full path of a local movie, which the control
  // then loads and plays. A failing call raises EOleError.
  void SetMovie(const std::u16string& path);

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
