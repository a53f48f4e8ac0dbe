// Restoring the reader's stored files into the player's storage, and saving them back out.
#include "config/Paths.h"
#include "platform/FileSystem.h"
#include "readerdata/BookFiles.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/UserData.h"

namespace {

std::string PerBookFolder(const std::string& bookId) {
  return IncludeTrailingBackslash(GetCustomizedFolder()) + bookId;
}

// Copies whole files; a target of the same name is replaced, and the copy keeps the source's
// last-write time, which later restores compare. A failed copy is skipped.
void CopyInto(const std::string& source, const std::string& folder) {
  platform::CopyFileA(source, IncludeTrailingBackslash(folder) + ExtractFileName(source), false);
}

}  // namespace

bool RestoreUserData(const std::string& dataFolder, const std::string& bookId, TNewerPlayerFile newer) {
  const std::string storage = FindFlashLocalStorage();
  if (storage.empty()) return false;
  // The identity is joined to the per-book folder's path: one that leaves that folder must not.
  if (!readerdata::IsUsableBookId(bookId)) return true;
  TPathList customized;
  TPathList data;
  ListFiles(customized, PerBookFolder(bookId), false);
  ListFiles(data, dataFolder, false);
  for (const auto& source : MergeNewestFiles(customized, data)) {
    const std::string name = ExtractFileName(source);
    if (!readerdata::BelongsToBook(name, bookId)) continue;
    // A player file newer than every stored copy holds notes that the last close could not
    // save (the program was ended, the power went, the book was read-only): it stays, and the
    // next close saves it.
    const std::string target = IncludeTrailingBackslash(storage) + name;
    if (newer == TNewerPlayerFile::Keep && IsNewerFile(target, source)) continue;
    platform::CopyFileA(source, target, false);
  }
  return true;
}

void RestoreUserDataAtOpen(const std::string& dataFolder, const std::string& bookId) {
  if (!readerdata::IsUsableBookId(bookId)) return;
  if (RestoreUserData(dataFolder, bookId, TNewerPlayerFile::Keep)) return;
  // No storage yet: a second instance makes the player create it. Any book file there now was
  // made by that instance's movie, fresh and empty, so the stored copies replace it. Either way
  // the book opens.
  PrimeFlashStorage();
  RestoreUserData(dataFolder, bookId, TNewerPlayerFile::Replace);
}

void SaveUserData(const std::string& dataFolder, const std::string& bookId) {
  if (!readerdata::IsUsableBookId(bookId)) return;
  const std::string storage = FindFlashLocalStorage();
  if (storage.empty()) return;
  TPathList files;
  ListFiles(files, storage, false);
  const std::string target = PerBookFolder(bookId);
  ForceDirectories(target);
  for (const auto& source : files) {
    if (!readerdata::BelongsToBook(ExtractFileName(source), bookId)) continue;
    CopyInto(source, target);
    CopyInto(source, dataFolder);
  }
}
