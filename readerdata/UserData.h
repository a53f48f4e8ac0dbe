// Keeps the reader's stored data in step between the player's local storage,
// the book data folder and the per-user Customized folder.
#pragma once
#include <string>

// What a restore does with a player file of the book that is strictly newer than every stored
// copy of its name.
enum class TNewerPlayerFile {
  Keep,     // it holds notes that an earlier close could not save
  Replace,  // it was made during this run (by the internal-use instance), so it holds nothing yet
};

std::string FindFlashLocalStorage();
std::string GetCustomizedFolder();
// An identity that cannot name a folder (see readerdata::IsUsableBookId) restores nothing; the
// result still tells whether the storage folder was found.
bool RestoreUserData(const std::string& dataFolder, const std::string& bookId, TNewerPlayerFile newer);
// The restore at open: the stored copies go into the player's storage; when there is none yet,
// the internal-use instance makes the player create it first, and whatever it left there is
// replaced. Nothing at all happens for an identity that cannot name a folder.
void RestoreUserDataAtOpen(const std::string& dataFolder, const std::string& bookId);
// Saves nothing for an identity that cannot name a folder.
void SaveUserData(const std::string& dataFolder, const std::string& bookId);
bool PrimeFlashStorage();
