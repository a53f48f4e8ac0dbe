// The stores as the engine's road reads and writes them (shared by the restore and the save).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "readerdata/FileHelpers.h"

namespace readerdata {

// A book's folders on the engine's road, found once for a restore or a save: finding the
// Customized folder probes its base folders by making and removing a folder each time.
struct BookFolders {
  std::string perBook;  // the per-book Customized folder
  std::string records;  // the record folder (GetEngineRecordFolder)
};
BookFolders FoldersOfBook(const std::string& bookId);

// A stored copy, and its name as spelled where it was stored first (the per-book Customized
// folder's spelling, which a save took from the engine's key).
struct StoredCopy {
  std::string path;
  std::string fileName;
};

// The stored copies a restore takes, as the player's road chooses them: the newer of each name
// (letter case ignored) from the per-book Customized folder and the book data folder, only names
// that hold the identity and can be an engine key.
std::vector<StoredCopy> ChosenStoredCopies(const std::string& dataFolder, const BookFolders& folders,
                                           const std::string& bookId);

// The whole file; nothing when it is missing or can't be read.
std::optional<std::string> LoadStoredFile(const std::string& path);

// The record's bytes for a stored file name; nothing without a record.
std::optional<std::string> LoadRecord(const BookFolders& folders, const std::string& fileName);
// Writes the record's bytes; false when they could not be written. New bytes drop the engine
// form seen for the old ones.
bool SaveRecord(const BookFolders& folders, const std::string& fileName, const std::string& bytes);

// The number of the book's last save on the engine's road ("saves.mark" beside the record; 0
// without one), which the engine also keeps, written after the save, as its mark of that save.
std::uint64_t LoadSaveMark(const BookFolders& folders);
bool SaveSaveMark(const BookFolders& folders, std::uint64_t mark);

// The engine's own bytes for the recorded object, as a save found them holding the record's
// values ("<name>.sol.seen" beside the record): the emulator's rewrite, where it differs from what
// LossyForm predicts, is then known at the next opening.
std::optional<std::string> LoadSeenForm(const BookFolders& folders, const std::string& fileName);
void SaveSeenForm(const BookFolders& folders, const std::string& fileName, const std::string& bytes);

}  // namespace readerdata
