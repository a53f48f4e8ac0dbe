// The virtual host that serves the program folder to the engine on the engine's road. Its name
// never changes: the engine's local storage, and so the reader's data, belongs to its origin.
#pragma once

inline constexpr char kBookHost[] = "book.pagewickvantro.example";
// The host's address of the program folder.
inline constexpr char kBookOrigin[] = "https://book.pagewickvantro.example/";
// The emulator's files, relative to the program folder and as the host serves them.
inline constexpr char kEmulatorScriptFile[] = "PagewickVantroSystem\\emulator\\ruffle.js";
inline constexpr char kEmulatorScriptAddress[] = "/PagewickVantroSystem/emulator/ruffle.js";
inline constexpr char kEmulatorPackageFile[] = "PagewickVantroSystem\\emulator\\package.json";
inline constexpr char kWhiteBoardAddress[] =
    "https://book.pagewickvantro.example/PagewickVantroSystem/emulator/whiteboard.html";
