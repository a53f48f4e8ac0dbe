// A shown launcher whose simulated page leaves requests and clears them as a real page does.
#pragma once
#include <optional>
#include <string>

#include "BridgeFixture.h"
#include "platform/sim/SimFileDialog.h"

namespace bridgesim {

// The program's string table entries of the import filters.
inline void InstallFilterStrings() {
  sim::SetResourceString(1101, "Image Files(*.jpg;*.jpeg;*.gif;*.png)|*.jpg;*.jpeg;*.gif;*.png");
  sim::SetResourceString(1102, "Video Files (*.mp4)|*.mp4");
  sim::SetResourceString(1103, "Audio Files (*.mp3)|*.mp3");
  sim::SetResourceString(1104,
                         "Documentation Files (*.pdf; *.doc;*.docx;*.ppt; *.pptx; *.xls; *.xlsx)|"
                         "*.pdf; *.doc;*.docx;*.ppt; *.pptx; *.xls; *.xlsx");
  sim::SetResourceString(1105, "Any Files (*.*)|*.*");
}

class RequestTest : public BridgeTest {
protected:
  void Prepare() override {
    InstallFilterStrings();
    // requireTakeAction(0, "0", 0, "0", "0") puts the request variables back to nothing.
    sim::DefinePageFunction(u"requireTakeAction", [](const std::u16string&) {
      sim::SetPageVariable(u"ActionId", platform::Variant::FromInt32(0));
      for (const auto* name : {u"ActionParam1", u"ActionParam2", u"ActionParam3", u"ActionParam4"})
        sim::SetPageVariable(name, Text(u"0"));
    });
    sim::DefinePageFunction(u"onResponseActionConfirmed");
    launcher->Show();
  }

  // Leaves a request as the page does: the parameters, then ActionId.
  static void Leave(std::int32_t id, const std::u16string& p1, const std::u16string& p2,
                    const std::u16string& p3 = u"0", const std::u16string& p4 = u"0") {
    sim::SetPageVariable(u"ActionParam1", Text(p1));
    sim::SetPageVariable(u"ActionParam2", Text(p2));
    sim::SetPageVariable(u"ActionParam3", Text(p3));
    sim::SetPageVariable(u"ActionParam4", Text(p4));
    sim::SetPageVariable(u"ActionId", platform::Variant::FromInt32(id));
  }

  // One tick of the window's timer; the number of timers that ticked.
  int Tick() { return sim::FireTimers(launcher->Handle()); }

  bool TimerEnabled() const { return launcher->CheckAppIdTimer().Enabled(); }

  // Every WM_CLOSE posted to the launcher window.
  int ClosesPosted() const {
    int closes = 0;
    for (const auto& m : sim::PostedMessages())
      if (m.window == launcher->Handle() && m.message == platform::WM_CLOSE && m.wParam == 0 && m.lParam == 0)
        ++closes;
    return closes;
  }

  static constexpr char16_t kClear[] = u"requireTakeAction(0, \"0\", 0, \"0\", \"0\")";
};

}  // namespace bridgesim
