// Keeps the reader's stored data in step between the player's local storage,
// the book data folder and the per-user Customized folder.
#pragma once
#include <string>

std::string FindFlashLocalStorage();
std::string GetCustomizedFolder();
bool RestoreUserData(const std::string& dataFolder, const std::string& bookId);
void SaveUserData(const std::string& dataFolder, const std::string& bookId);
bool PrimeFlashStorage();
