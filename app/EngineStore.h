// The reader's data on the engine's road, as the launcher uses it (the real one is the reader-data
// store; tests put their own in its place).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "readerdata/EngineData.h"

class TEngineStore {
public:
  virtual ~TEngineStore() = default;
  // The engine's profile folder (per user).
  virtual std::string DataFolder() = 0;
  // What the opening restores into the engine, and the script that does it.
  virtual TEngineRestore PrepareRestore(const std::string& dataFolder, const std::string& bookId) = 0;
  // The page expression that answers which items the restore wrote.
  virtual std::string RestoredScript() = 0;
  // Notes the items as restored that the page's answer to RestoredScript names (once the first
  // navigation completed).
  virtual void RecordRestored(const std::string& bookId, const std::vector<TEngineItem>& items,
                              const std::string& written) = 0;
  // The page expression that answers the book's items.
  virtual std::string SaveScript(const std::string& bookId) = 0;
  // Writes the engine's answer to SaveScript into the stores.
  virtual bool Save(const std::string& dataFolder, const std::string& bookId, const std::string& json) = 0;
  // The page expression that writes the mark of the last save into the engine (after Save).
  virtual std::string MarkScript(const std::string& bookId) = 0;
};

// The reader-data store of readerdata/EngineData.
std::unique_ptr<TEngineStore> MakeReaderEngineStore();
