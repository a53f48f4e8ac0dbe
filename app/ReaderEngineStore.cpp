// The engine store over the reader-data functions.
#include "app/EngineStore.h"

namespace {

// Each override passes its arguments unchanged to the reader-data function of the same role and
// returns that function's result. The class has no fields, so every instance behaves alike.
class TReaderEngineStore : public TEngineStore {
public:
  std::string DataFolder() override { return GetEngineDataFolder(); }
  TEngineRestore PrepareRestore(const std::string& dataFolder, const std::string& bookId) override {
    return PrepareEngineRestore(dataFolder, bookId);
  }
  std::string RestoredScript() override { return EngineRestoredScript(); }
  void RecordRestored(const std::string& bookId, const std::vector<TEngineItem>& items,
                      const std::string& written) override {
    RecordRestoredItems(bookId, items, written);
  }
  std::string SaveScript(const std::string& bookId) override { return EngineSaveScript(bookId); }
  bool Save(const std::string& dataFolder, const std::string& bookId, const std::string& json) override {
    return SaveEngineItems(dataFolder, bookId, json);
  }
  std::string MarkScript(const std::string& bookId) override { return EngineMarkScript(bookId); }
};

}  // namespace

// Makes a new store on each call. Main.h names this as RunProgram's default source of the engine's
// store.
std::unique_ptr<TEngineStore> MakeReaderEngineStore() { return std::make_unique<TReaderEngineStore>(); }
