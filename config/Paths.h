// Path conventions of the launcher: "\" and ":" separate, "/" does not.
#pragma once
#include <string>

// Folder part: up to and including the last "\" or ":"; empty when there is neither.
std::string ExtractFilePath(const std::string& path);
// File name part: the text after the last "\" or ":".
std::string ExtractFileName(const std::string& path);
// From the last "." to the end, when that "." comes after the last "\" or ":"; else empty.
std::string ExtractFileExt(const std::string& path);
// Appends "\" unless the text already ends with one; the empty text becomes "\".
std::string IncludeTrailingBackslash(const std::string& path);
// Removes leading and trailing characters up to U+0020.
std::string Trim(const std::string& text);
std::u16string Trim(const std::u16string& text);
std::string FileNameWithoutExt(const std::string& path);
std::string ToSlashPath(const std::string& path);
std::string ToBackslashPath(const std::string& path);
