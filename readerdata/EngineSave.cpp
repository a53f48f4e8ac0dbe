// The save at close on the engine's road: the engine's items written to the two stores.
#include <nlohmann/json.hpp>

#include "config/Paths.h"
#include "platform/FileSystem.h"
#include "readerdata/Base64.h"
#include "readerdata/BookFiles.h"
#include "readerdata/EngineData.h"
#include "readerdata/EngineKeys.h"
#include "readerdata/EngineStores.h"
#include "readerdata/StoredObject.h"
#include "readerdata/WholeFile.h"
#include "solformat/SaveForms.h"

namespace {

using namespace readerdata;
using solformat::ChooseSaveForm;
using solformat::SaveForm;

struct TakenItem {
  std::string fileName;
  std::string bytes;
};

// A target that holds the bytes already keeps its age; an unchanged object only fills a store
// that lacks it. False when the bytes could not be written; wrote tells that they were.
bool Store(const std::string& folder, const std::string& fileName, const SaveForm& form, bool& wrote) {
  const std::string path = IncludeTrailingBackslash(folder) + fileName;
  if (platform::FileExists(path) && (form.unchanged || LoadStoredFile(path) == form.bytes)) return true;
  wrote = true;
  return ReplaceFileWhole(path, form.bytes);
}

std::optional<std::string> ChosenCopy(const std::vector<StoredCopy>& chosen, const std::string& fileName) {
  TPathList names;
  for (const auto& copy : chosen) names.push_back(copy.fileName);
  const int k = IndexOfText(names, fileName);
  if (k < 0) return std::nullopt;
  return LoadStoredFile(chosen[static_cast<size_t>(k)].path);
}

}  // namespace

bool SaveEngineItems(const std::string& dataFolder, const std::string& bookId, const std::string& json) {
  if (!IsUsableBookId(bookId)) return false;
  const auto answer = nlohmann::json::parse(json, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return false;
  std::vector<TakenItem> items;
  for (const auto& [key, value] : answer.items()) {
    if (!value.is_string()) continue;
    const auto fileName = EngineKeyToFileName(key);
    if (!fileName || !BelongsToBook(*fileName, bookId)) continue;
    // Only a stored object of its own name is the movie's (not a page's text or a damaged item).
    auto bytes = DecodeBase64(value.get_ref<const std::string&>());
    if (bytes && IsStoredObjectNamed(*bytes, key.substr(key.find("//") + 2)))
      items.push_back({*fileName, std::move(*bytes)});
  }
  // As at every close: a book data folder that takes no new folder (a read-only medium) saves
  // nothing anywhere. The engine keeps its items, newer than the record, for the next opening.
  if (!IsFolderWritable(dataFolder)) return true;
  ForceDirectories(dataFolder);
  const BookFolders folders = FoldersOfBook(bookId);
  ForceDirectories(folders.perBook);
  const auto chosen = ChosenStoredCopies(dataFolder, folders, bookId);
  bool wrote = false;
  for (const auto& item : items) {
    auto known = LoadRecord(folders, item.fileName);
    if (!known) known = ChosenCopy(chosen, item.fileName);
    const SaveForm form = ChooseSaveForm(known, item.bytes);
    const bool customized = Store(folders.perBook, item.fileName, form, wrote);
    const bool data = Store(dataFolder, item.fileName, form, wrote);
    if (!customized || !data) continue;
    if (LoadRecord(folders, item.fileName) != form.bytes) wrote = true;
    SaveRecord(folders, item.fileName, form.bytes);
    // Unchanged, yet in other bytes: how the engine holds the record, known to the next opening.
    if (form.unpredicted) SaveSeenForm(folders, item.fileName, item.bytes);
  }
  // Last, once everything above is on the disk: the number the engine's mark of this save holds.
  // A save that changed nothing leaves the mark as it was, and every file with its age.
  if (wrote) SaveSaveMark(folders, LoadSaveMark(folders) + 1);
  return true;
}
