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
#include "readerdata/WholeFile.h"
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

// The restore: an engine item that is none of the recorded forms is newer than every stored copy
// only when it is a stored object of its own name and the engine still holds the mark of the last
// save (the storage keeps its writes in order: one that lost the movie's last writes before a
// save also lost the mark written after it). Every other item gets the stored copy. The names
// written go to the session item "pwv-written" for the launcher to record; a refused write is
// left out. The mark of the record then goes into the engine, as what this opening starts from.
constexpr char kRestoreScriptHead[] =
    "(function () {\n"
    "  try {\n"
    "    if (window.top !== window) return;\n"
    "    var session = window.sessionStorage, local = window.localStorage;\n"
    "    if (!session || !local || session.getItem(\"pwv-restored\") !== null) return;\n"
    "    var host = location.protocol === \"file:\" ? \"localhost\" : location.hostname;\n"
    "    if (!host) return;\n"
    "    session.setItem(\"pwv-restored\", \"1\");\n"
    "    var restore = ";
constexpr char kRestoreScriptTail[] =
    ";\n"
    "    var marks = null;\n"
    "    try { marks = JSON.parse(local.getItem(\"pwv-saves\")); } catch (e) {}\n"
    "    if (!marks || typeof marks !== \"object\") marks = {};\n"
    "    var engineMark = typeof marks[restore.book] === \"number\" ? marks[restore.book] : 0;\n"
    "    var storedObject = function (text, name) {\n"
    "      var b;\n"
    "      try { b = atob(text); } catch (e) { return false; }\n"
    "      if (btoa(b) !== text) return false;\n"
    "      var big = function (at, size) { var v = 0; for (var k = 0; k < size; k++) v = v * 256 + b.charCodeAt(at + k); return v; };\n"
    "      name = unescape(encodeURIComponent(name));\n"
    "      if (b.length < 18 || b.charCodeAt(0) !== 0 || b.charCodeAt(1) !== 0xBF) return false;\n"
    "      if (big(2, 4) !== b.length - 6 || b.substr(6, 4) !== \"TCSO\") return false;\n"
    "      var n = big(16, 2);\n"
    "      if (b.length < 18 + n + 4 || b.substr(18, n) !== name) return false;\n"
    "      var version = big(18 + n, 4);\n"
    "      return version === 0 || version === 3;\n"
    "    };\n"
    "    var items = restore.items, written = [];\n"
    "    for (var i = 0; i < items.length; i++) {\n"
    "      var key = host + \"//\" + items[i].name, current = local.getItem(key);\n"
    "      if (current !== null && engineMark >= restore.mark && items[i].recorded.indexOf(current) < 0 &&\n"
    "          storedObject(current, items[i].name)) continue;\n"
    "      try { local.setItem(key, items[i].value); written.push(items[i].name); } catch (e) {}\n"
    "    }\n"
    "    session.setItem(\"pwv-written\", JSON.stringify(written));\n"
    "    marks[restore.book] = restore.mark;\n"
    "    local.setItem(\"pwv-saves\", JSON.stringify(marks));\n"
    "  } catch (e) {}\n"
    "})();\n";

constexpr char kMarkFile[] = "saves.mark";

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
  return ReplaceFileWhole(path, bytes);
}

std::uint64_t LoadSaveMark(const BookFolders& folders) {
  const auto text = LoadStoredFile(IncludeTrailingBackslash(folders.records) + kMarkFile);
  if (!text || text->empty() || text->size() > 19 ||
      text->find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stoull(*text);
}

bool SaveSaveMark(const BookFolders& folders, std::uint64_t mark) {
  ForceDirectories(folders.records);
  return ReplaceFileWhole(IncludeTrailingBackslash(folders.records) + kMarkFile, std::to_string(mark));
}

std::optional<std::string> LoadSeenForm(const BookFolders& folders, const std::string& fileName) {
  return LoadStoredFile(IncludeTrailingBackslash(folders.records) + fileName + kSeenSuffix);
}

void SaveSeenForm(const BookFolders& folders, const std::string& fileName, const std::string& bytes) {
  const std::string path = IncludeTrailingBackslash(folders.records) + fileName + kSeenSuffix;
  if (LoadStoredFile(path) != bytes) ReplaceFileWhole(path, bytes);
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
  const nlohmann::json data = {{"book", AnsiToUtf8Exact(bookId).value_or(bookId)}, {"mark", LoadSaveMark(folders)},
                               {"items", items}};
  restore.script = kRestoreScriptHead + data.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) +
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

std::string EngineRestoredScript() {
  return "(function () {\n"
         "  try { return JSON.parse(window.sessionStorage.getItem(\"pwv-written\")); } catch (e) { return null; }\n"
         "})()";
}

void RecordRestoredItems(const std::string& bookId, const std::vector<TEngineItem>& items,
                         const std::string& written) {
  const auto names = nlohmann::json::parse(written, nullptr, false);
  if (!names.is_array()) return;
  std::vector<TEngineItem> taken;
  for (const auto& item : items) {
    const auto slashes = item.key.find("//");
    if (slashes == std::string::npos) continue;
    const std::string name = item.key.substr(slashes + 2);
    for (const auto& entry : names)
      if (entry.is_string() && entry.get_ref<const std::string&>() == name) {
        taken.push_back(item);
        break;
      }
  }
  RecordEngineItems(bookId, taken);
}

std::string EngineMarkScript(const std::string& bookId) {
  using namespace readerdata;
  const auto id = AnsiToUtf8Exact(bookId);
  if (!id || id->empty() || !IsUsableBookId(bookId)) return "null";
  return "(function () {\n"
         "  var local = window.localStorage, marks = null;\n"
         "  try { marks = JSON.parse(local.getItem(\"pwv-saves\")); } catch (e) {}\n"
         "  if (!marks || typeof marks !== \"object\") marks = {};\n"
         "  marks[" + Literal(*id) + "] = " + std::to_string(LoadSaveMark(FoldersOfBook(bookId))) + ";\n"
         "  local.setItem(\"pwv-saves\", JSON.stringify(marks));\n"
         "  return true;\n"
         "})()";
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
