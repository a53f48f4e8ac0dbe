// The folders of a reader's machine on the simulated volume, shared by the reader-data tests.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/FileSystem.h"
#include "platform/sim/Sim.h"
#include "readerdata/FileHelpers.h"
#include "readerdata/UserData.h"

namespace readerdatatest {

constexpr platform::FILETIME64 kSecond = 10000000;
inline const std::string kAppData = "C:\\users\\reader\\AppData\\Roaming";
inline const std::string kSharedObjects = kAppData + "\\Macromedia\\Flash Player\\#SharedObjects";
inline const std::string kStorage = kSharedObjects + "\\8KX2PQ4B\\localhost";
inline const std::string kCustomized = kAppData + "\\QuiroSys\\PWVantroViewer\\Customized";
inline const std::string kBookId = "BOOK1";
inline const std::string kPerBook = kCustomized + "\\" + kBookId;
// As the launcher forms it: the book's files folder, "..\", then the data folder.
inline const std::string kDataFolder = "C:\\Book\\files\\..\\resources\\_mydata_\\";
inline const std::string kData = "C:\\Book\\resources\\_mydata_";

class ReaderDataTest : public testing::Test {
protected:
  const platform::FILETIME64 t0 = sim::MakeFileTime(2022, 6, 1, 9, 0, 0);

  void SetUp() override {
    // What every Windows machine has.
    for (const char* folder : {"C:\\users\\reader\\AppData\\Roaming", "C:\\ProgramData",
                               "C:\\users\\reader\\Temp", "C:\\users\\reader\\Documents", "C:\\Book\\files"})
      sim::AddFolder(folder);
    sim::SetNow(t0 + 3600 * kSecond);
  }

  // Every file below C:\ with its content.
  static std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    for (const auto& path : sim::ListTree("C:\\"))
      if (!sim::IsFolder(path)) files[path] = sim::FileContent(path);
    return files;
  }
};

// The calls the launcher makes at close.
inline void CloseBookData(const std::string& dataFolder, const std::string& bookId) {
  if (IsFolderWritable(dataFolder)) {
    ForceDirectories(dataFolder);
    SaveUserData(dataFolder, bookId);
  }
}

}  // namespace readerdatatest
