// A book beside a launcher on the engine's road: the emulator's files, a WebView2 runtime, and a
// store of the reader's data that records what the launcher asks of it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LauncherSimBook.h"
#include "app/Launcher.h"
#include "platform/sim/SimUi.h"
#include "platform/sim/SimWebView.h"

namespace enginesim {

inline constexpr char kEmulatorScript[] = "C:\\Book\\PagewickVantroSystem\\emulator\\ruffle.js";
inline constexpr char kEngineFolder[] = "C:\\users\\reader\\AppData\\Roaming\\QuiroSys\\PWVantroViewer\\Engine";
inline constexpr char16_t kRuntimeVersion[] = u"120.0.2210.91";

inline void InstallEmulator() { sim::AddFile(kEmulatorScript, "/* emulator */"); }
inline void InstallRuntime() {
  sim::SetEngineRuntime(platform::EngineRuntime{platform::EngineLoad::InstalledRuntime, kRuntimeVersion});
}

// What the launcher asked of the store, in order ("prepare <folder> <id>", "record <id> <n> <written>",
// "save <folder> <id> <json>").
struct StoreLog {
  std::vector<std::string> calls;
  bool failSave = false;
};

class FakeEngineStore : public TEngineStore {
public:
  explicit FakeEngineStore(std::shared_ptr<StoreLog> log) : log_(std::move(log)) {}
  std::string DataFolder() override { return kEngineFolder; }
  TEngineRestore PrepareRestore(const std::string& dataFolder, const std::string& bookId) override {
    log_->calls.push_back("prepare " + dataFolder + " " + bookId);
    return {{{"localhost//bk42/counter", "AAE="}}, "restoreItems();"};
  }
  std::string RestoredScript() override { return "restoredItems()"; }
  void RecordRestored(const std::string& bookId, const std::vector<TEngineItem>& items,
                      const std::string& written) override {
    log_->calls.push_back("record " + bookId + " " + std::to_string(items.size()) + " " + written);
  }
  std::string SaveScript(const std::string& bookId) override { return "saveItems(\"" + bookId + "\")"; }
  bool Save(const std::string& dataFolder, const std::string& bookId, const std::string& json) override {
    log_->calls.push_back("save " + dataFolder + " " + bookId + " " + json);
    if (log_->failSave) throw std::runtime_error("The disk is full.");
    return true;
  }
  std::string MarkScript(const std::string& bookId) override { return "markSave(\"" + bookId + "\")"; }

private:
  std::shared_ptr<StoreLog> log_;
};

// A request left in the page, as the page's askCommand leaves it (ActionId last).
inline void LeaveRequest(int id, const std::u16string& p1, const std::u16string& p2, const std::u16string& p3 = u"0") {
  sim::SetEnginePageVariable(u"ActionParam1", sim::JsValue::String(p1));
  sim::SetEnginePageVariable(u"ActionParam2", sim::JsValue::String(p2));
  sim::SetEnginePageVariable(u"ActionParam3", sim::JsValue::String(p3));
  sim::SetEnginePageVariable(u"ActionParam4", sim::JsValue::String(u"0"));
  sim::SetEnginePageVariable(u"ActionId", sim::JsValue::Number(id));
}

inline std::vector<std::u16string> ScriptsThatStartWith(const std::u16string& start) {
  std::vector<std::u16string> out;
  for (const auto& script : sim::EngineScriptLog())
    if (script.rfind(start, 0) == 0) out.push_back(script);
  return out;
}

class EngineRoadTest : public ::testing::Test {
protected:
  void SetUp() override {
    launchersim::WriteBook();
    InstallEmulator();
    InstallRuntime();
    // saveItems("bk42") answers the book's items, as the store's script does in a real page.
    sim::DefineEnginePageFunction(u"saveItems", [](const std::u16string&) {
      return std::u16string(u"{\"localhost//bk42/counter\":\"AAI=\"}");
    });
    // restoredItems() answers the names the restore wrote, as the store's script reads them.
    sim::DefineEnginePageFunction(u"restoredItems", [](const std::u16string&) {
      return std::u16string(u"[\"bk42/counter\"]");
    });
    sim::DefineEnginePageFunction(u"markSave", [](const std::u16string&) { return std::u16string(u"true"); });
    MakeLauncher();
  }

  void MakeLauncher() {
    launcher = platform::CreateForm<TfmLauncher>();
    launcher->SetEngineStore(std::make_unique<FakeEngineStore>(store));
  }

  // Opens the book and runs body inside the modal run, after the first turn of its loop (the
  // view is ready and has navigated); the run ends when body returns (unless body closed it).
  int RunBook(std::function<void()> body) { return RunBookSteps({std::move(body)}); }
  // The same with one body per turn of the modal loop (posted messages are delivered between).
  int RunBookSteps(std::vector<std::function<void()>> steps) {
    for (auto& step : steps) sim::AddModalStep([step = std::move(step)](platform::TForm&) { step(); });
    return launcher->OpenBook(launchersim::kPage);
  }

  platform::HWND View() const { return launcher->WebView()->Handle(); }
  static void Deliver() { sim::DeliverPostedMessages(); }
  int Tick() { return sim::FireTimers(launcher->Handle()); }

  std::shared_ptr<StoreLog> store = std::make_shared<StoreLog>();
  platform::FormPtr<TfmLauncher> launcher;
};

}  // namespace enginesim
