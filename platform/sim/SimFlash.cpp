// The simulated player control: a control window of class "TShockwaveFlash" whose caption is its
// Movie property.
#include "platform/Flash.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWindowsInternal.h"

namespace platform {

struct TShockwaveFlash::Impl {};

TShockwaveFlash::TShockwaveFlash(TForm& parent) : TControl(parent, TAlign::alClient) {
  sim::WindowRecord record;
  record.className = "TShockwaveFlash";
  record.visible = true;
  Attach(sim::detail::NewWindow(record));
}

TShockwaveFlash::~TShockwaveFlash() = default;

void TShockwaveFlash::SetMovie(const std::u16string& path) {
  sim::detail::FindLive(Handle())->record.caption = path;
}

}  // namespace platform
