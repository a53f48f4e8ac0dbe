// The engine's item keys and the stored files' names. The emulator keys a shared object
// "<host>/<local path>/<name>" with the local path's slashes trimmed; the launcher keeps only the
// objects of local path "/" (key "<host>//<name>"), whose player file is "<name>.sol" directly in
// the storage folder. Keys are UTF-8 (as the engine's JSON gives them); file names are ANSI.
#pragma once
#include <optional>
#include <string>

namespace readerdata {

// The host of the emulator's keys for a movie loaded from the disk.
inline constexpr char kEngineLocalHost[] = "localhost";

// "<name>.sol" for a key "<host>//<name>" (any host without "/"): nothing for another local
// path, an empty name, invalid UTF-8, a name the ANSI code page can't hold exactly, or one that
// can't be a file name.
std::optional<std::string> EngineKeyToFileName(const std::string& key);

// The UTF-8 name of the object stored as fileName ("<name>.sol", extension in any case):
// nothing for another extension or a name that can't be a key.
std::optional<std::string> EngineObjectName(const std::string& fileName);

// "<host>//<name>" for a stored file; nothing where EngineObjectName gives nothing.
std::optional<std::string> FileNameToEngineKey(const std::string& fileName,
                                               const std::string& host = kEngineLocalHost);

// ANSI <-> UTF-8 without best fit: nothing when the text does not convert exactly (or is not
// valid UTF-8).
std::optional<std::string> AnsiToUtf8Exact(const std::string& ansi);
std::optional<std::string> Utf8ToAnsiExact(const std::string& utf8);

}  // namespace readerdata
