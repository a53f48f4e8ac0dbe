// The engine store over the reader-data functions.
#include "app/EngineStore.h"

namespace {

class TReaderEngineStore : public TEngineStore {
public:
  std::string DataFolder() override { return GetEngineDataFolder(); }
  TEngineRestore PrepareRestore(const std::string& dataFolder, const std::string& bookId) override {
    return PrepareEngineRestore(dataFolder, bookId);
  }
  void RecordRestored(const std::string& bookId, const std::vector<TEngineItem>& items) override {
    RecordEngineItems(bookId, items);
  }
  std::string SaveScript(const std::string& bookId) override { return EngineSaveScript(bookId); }
  bool Save(const std::string& dataFolder, const std::string& bookId, const std::string& json) override {
    return SaveEngineItems(dataFolder, bookId, json);
  }
};

}  // namespace

std::unique_ptr<TEngineStore> MakeReaderEngineStore() { return std::make_unique<TReaderEngineStore>(); }
