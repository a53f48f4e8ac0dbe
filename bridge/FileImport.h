// Rules of the file import: the dialog's filter by kind, file URLs, the target folder and the
// stored file name.
#pragma once
#include <optional>
#include <string>

// The open dialog's filter for the kind of file the page asks for, from the program's string
// table: images ("1"), video ("2"), audio ("3"), documents and any file ("4"), else any file.
std::string ImportFilter(const std::string& kind);

// The text after the first "file:\\\" (a file URL whose slashes were turned), or the path as
// it stands when it holds none. Letter case counts.
std::string AfterFilePrefix(const std::string& path);

// Whether a page text may become a path or a file name. One holding a NUL may not: Win32 reads
// a path only up to its first NUL, so the file reached would not be the one checked or named.
bool UsableAsPath(const std::string& pageText);

// The file a request to open a resource names: the page's text with its slashes turned and its
// file prefix cut. Nothing when the text can't be a path.
std::optional<std::string> ResourcePath(const std::string& location);

// The folder an import copies into, ending in "\": "..\resources\_mydata_" beside the folder the
// page names (the ".." stays for the file system to resolve). Nothing when the text can't be a
// path.
std::optional<std::string> ImportTargetFolder(const std::string& pageFolder);

// The name under which an imported file is stored: its own name when the whole path is plain
// ASCII; otherwise the MD5 text of the UTF-8 file name followed by the file's extension.
std::u16string SafeFileName(const std::u16string& path);

// A name that lands directly in its folder: not empty, not "." or "..", and no "\", "/" or ":"
// (the second byte of a two-byte character is no separator, whatever its value).
bool IsPlainFileName(const std::string& name);

// The chosen file's stored name in the ANSI code page, narrowed without best fit, so that no
// look-alike of a separator or a dot becomes one. Nothing when it is no plain file name.
std::optional<std::string> StoredFileName(const std::u16string& chosenPath);
