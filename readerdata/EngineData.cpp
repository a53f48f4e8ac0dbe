// The reader's data on the engine's road: the engine's folders, the record, the restore script.
#include "readerdata/EngineData.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "config/Paths.h"
#include "platform/FileSystem.h"
#include "readerdata/Base64.h"
#include "readerdata/BookFiles.h"
#include "readerdata/EngineKeys.h"
#include "readerdata/EngineStores.h"
#include "readerdata/UserData.h"
#include "solformat/SaveForms.h"

namespace readerdata {

using solformat::EmulatorRewrite;

namespace {

constexpr char kCustomizedTail[] = "\\Customized";
constexpr char kSeenSuffix[] = ".seen";

// "...\QuiroSys\PWVantroViewer" on the base the Customized folder was found on.
std::string ViewerFolderOf(std::string folder) {
  constexpr size_t n = sizeof(kCustomizedTail) - 1;
  if (folder.size() >= n && folder.compare(folder.size() - n, n, kCustomizedTail) == 0) folder.resize(folder.size() - n);
  return folder;
}

// A JSON string literal in plain ASCII (non-ASCII as \u escapes), which is also a script literal.
std::string Literal(const std::string& utf8) {
  return nlohmann::json(utf8).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

// The forms in which the engine holds what was recorded: the bytes themselves and, after the page
// was left, the emulator's own rewrite of them, predicted and as a save saw it.
nlohmann::json RecordedForms(const BookFolders& folders, const std::string& fileName) {
  nlohmann::json forms = nlohmann::json::array();
  const auto record = LoadRecord(folders, fileName);
  if (!record) return forms;
  auto add = [&forms](const std::string& bytes) {
    const std::string text = EncodeBase64(bytes);
    if (std::find(forms.begin(), forms.end(), text) == forms.end()) forms.push_back(text);
  };
  add(*record);
  if (const auto rewrite = EmulatorRewrite(*record)) add(*rewrite);
  if (const auto seen = LoadSeenForm(folders, fileName)) add(*seen);
  return forms;
}

constexpr char kRestoreScriptHead[] =
    "(function () {\n"
    "  try {\n"
    "    if (window.top !== window) return;\n"
    "    var session = window.sessionStorage, local = window.localStorage;\n"
    "    if (!session || !local || session.getItem(\"pwv-restored\") !== null) return;\n"
    "    var host = location.protocol === \"file:\" ? \"localhost\" : location.hostname;\n"
    "    if (!host) return;\n"
    "    session.setItem(\"pwv-restored\", \"1\");\n"
    "    var items = ";
constexpr char kRestoreScriptTail[] =
    ";\n"
    "    for (var i = 0; i < items.length; i++) {\n"
    "      var key = host + \"//\" + items[i].name, current = local.getItem(key);\n"
    "      if (current !== null && items[i].recorded.indexOf(current) < 0) continue;\n"
    "      try { local.setItem(key, items[i].value); } catch (e) {}\n"
    "    }\n"
    "  } catch (e) {}\n"
    "})();\n";

}  // namespace

BookFolders FoldersOfBook(const std::string& bookId) {
  const std::string customized = GetCustomizedFolder();
  return {IncludeTrailingBackslash(customized) + bookId, ViewerFolderOf(customized) + "\\EngineRecords\\" + bookId};
}

std::vector<StoredCopy> ChosenStoredCopies(const std::string& dataFolder, const BookFolders& folders,
                                           const std::string& bookId) {
  TPathList customized;
  TPathList data;
  ListFiles(customized, folders.perBook, false);
  ListFiles(data, dataFolder, false);
  TPathList names;
  for (const auto& path : customized) names.push_back(ExtractFileName(path));
  for (const auto& path : data) names.push_back(ExtractFileName(path));
  std::vector<StoredCopy> chosen;
  for (const auto& path : MergeNewestFiles(customized, data)) {
    // The merge keeps the first spelling of a name; the winning path may spell it otherwise.
    const std::string name = names[static_cast<size_t>(IndexOfText(names, ExtractFileName(path)))];
    if (BelongsToBook(name, bookId) && EngineObjectName(name)) chosen.push_back({path, name});
  }
  return chosen;
}

std::optional<std::string> LoadStoredFile(const std::string& path) {
  if (!platform::FileExists(path)) return std::nullopt;
  try {
    return platform::LoadFileToMemory(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> LoadRecord(const BookFolders& folders, const std::string& fileName) {
  return LoadStoredFile(IncludeTrailingBackslash(folders.records) + fileName);
}

bool SaveRecord(const BookFolders& folders, const std::string& fileName, const std::string& bytes) {
  const std::string path = IncludeTrailingBackslash(folders.records) + fileName;
  if (LoadStoredFile(path) == bytes) return true;
  ForceDirectories(folders.records);
  platform::DeleteFileA(path + kSeenSuffix);
  return platform::SaveMemoryToFile(path, bytes);
}

std::optional<std::string> LoadSeenForm(const BookFolders& folders, const std::string& fileName) {
  return LoadStoredFile(IncludeTrailingBackslash(folders.records) + fileName + kSeenSuffix);
}

void SaveSeenForm(const BookFolders& folders, const std::string& fileName, const std::string& bytes) {
  const std::string path = IncludeTrailingBackslash(folders.records) + fileName + kSeenSuffix;
  if (LoadStoredFile(path) != bytes) platform::SaveMemoryToFile(path, bytes);
}

}  // namespace readerdata

std::string GetEngineDataFolder() { return readerdata::ViewerFolderOf(GetCustomizedFolder()) + "\\Engine"; }

std::string GetEngineRecordFolder(const std::string& bookId) { return readerdata::FoldersOfBook(bookId).records; }

TEngineRestore PrepareEngineRestore(const std::string& dataFolder, const std::string& bookId) {
  using namespace readerdata;
  TEngineRestore restore;
  if (!IsUsableBookId(bookId) || bookId.empty()) return restore;
  nlohmann::json items = nlohmann::json::array();
  const BookFolders folders = FoldersOfBook(bookId);
  for (const auto& [path, fileName] : ChosenStoredCopies(dataFolder, folders, bookId)) {
    const auto bytes = LoadStoredFile(path);
    const auto name = EngineObjectName(fileName);
    if (!bytes || !name) continue;
    TEngineItem item{std::string(kEngineLocalHost) + "//" + *name, EncodeBase64(*bytes)};
    items.push_back({{"name", *name}, {"value", item.value}, {"recorded", RecordedForms(folders, fileName)}});
    restore.items.push_back(std::move(item));
  }
  if (restore.items.empty()) return restore;
  restore.script = kRestoreScriptHead + items.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) +
                   kRestoreScriptTail;
  return restore;
}

void RecordEngineItems(const std::string& bookId, const std::vector<TEngineItem>& items) {
  using namespace readerdata;
  if (!IsUsableBookId(bookId) || items.empty()) return;
  const BookFolders folders = FoldersOfBook(bookId);
  for (const auto& item : items) {
    const auto fileName = EngineKeyToFileName(item.key);
    if (!fileName || !BelongsToBook(*fileName, bookId)) continue;
    if (const auto bytes = DecodeBase64(item.value)) SaveRecord(folders, *fileName, *bytes);
  }
}

std::string EngineSaveScript(const std::string& bookId) {
  using namespace readerdata;
  const auto id = AnsiToUtf8Exact(bookId);
  // The engine's items of another book, or of none, are never the launcher's to take.
  if (!id || id->empty() || !IsUsableBookId(bookId)) return "({})";
  return "(function () {\n"
         "  var items = {}, local = window.localStorage;\n"
         "  for (var i = 0; i < local.length; i++) {\n"
         "    var key = local.key(i);\n"
         "    if (key.indexOf(" +
         Literal(*id) +
         ") >= 0) items[key] = local.getItem(key);\n"
         "  }\n"
         "  return items;\n"
         "})()";
}
