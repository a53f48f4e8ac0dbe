// A simulated machine with a book beside the launcher, for the launcher window and book-opening
// tests: the player registration, the book's files, and the player's local storage.
#pragma once
#include <string>

#include "platform/Registry.h"
#include "platform/sim/Sim.h"
#include "platform/sim/SimRegistry.h"
#include "platform/sim/SimVersion.h"

namespace launchersim {

inline constexpr char kProgram[] = "C:\\Book\\pagewickvantro.exe";
inline constexpr char kPage[] = "C:\\Book\\pagewickvantro.html";
inline constexpr char kBookId[] = "bk42";
inline constexpr char kPlayerFile[] = "C:\\Windows\\system32\\Macromed\\Flash\\Flash10a.ocx";
inline constexpr char kStorage[] =
    "C:\\users\\reader\\AppData\\Roaming\\Macromedia\\Flash Player\\#SharedObjects\\K7Q2\\localhost";
// The book's files folder is C:\Book\book_opf_files\, so its data folder is this one.
inline constexpr char kDataFolder[] = "C:\\Book\\resources\\_mydata_";
inline constexpr char kCustomized[] = "C:\\users\\reader\\AppData\\Roaming\\QuiroSys\\PWVantroViewer\\Customized\\bk42";

// A registered player control whose file has this version.
inline void InstallPlayer(const std::string& fileVersion = "10,0,45,2") {
  sim::SetRegistryString(platform::HKEY_CLASSES_ROOT,
                         "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}\\InprocServer32", "", kPlayerFile);
  sim::SetVersionResource(kPlayerFile, 0x04E40409, {{"FileVersion", fileVersion}});
}

inline std::string Page(const std::string& titleLine, const std::string& variables) {
  return "<html>\r\n<head>\r\n" + titleLine + "\r\n<script>\r\n" + variables + "</script>\r\n</head>\r\n</html>\r\n";
}

inline constexpr char kVariables[] = "var urlOfFlipBook = \"book.opf\";\r\nvar urlOfMain = \"book.html\";\r\n";

// The page, the main file, the package descriptor with the identity, the book's files folder.
inline void WriteBook(const std::string& titleLine = "<title>Garden Birds</title>",
                      const std::string& bookId = kBookId) {
  sim::AddFile(kPage, Page(titleLine, kVariables));
  sim::AddFile("C:\\Book\\book.html", "<html></html>");
  sim::AddFile("C:\\Book\\book.opf", "<package><drm_enabled bookid=\"" + bookId + "\"/></package>");
  sim::AddFolder("C:\\Book\\book_opf_files");
}

// The player's local storage folder, as the player makes it on its first movie.
inline void MakeStorage() { sim::AddFolder(kStorage); }

inline std::string In(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

}  // namespace launchersim
