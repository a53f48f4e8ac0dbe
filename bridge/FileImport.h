// Rules of the file import: the dialog's filter by kind, file URLs, and the stored file name.
#pragma once
#include <string>

// The open dialog's filter for the kind of file the page asks for, from the program's string
// table: images ("1"), video ("2"), audio ("3"), documents and any file ("4"), else any file.
std::string ImportFilter(const std::string& kind);

// The text after the first "file:\\\" (a file URL whose slashes were turned), or the path as
// it stands when it holds none. Letter case counts.
std::string AfterFilePrefix(const std::string& path);

// The name under which an imported file is stored: its own name when the whole path is plain
// ASCII; otherwise the MD5 text of the UTF-8 file name followed by the file's extension.
std::u16string SafeFileName(const std::u16string& path);
