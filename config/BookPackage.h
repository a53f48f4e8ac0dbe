// The book's identity from its package descriptor.
#pragma once
#include <string>

// Drops a leading UTF-8 byte-order mark (a stream of at least 3 bytes starting EF BB BF).
void StripUtf8Bom(std::string& stream);
// The "bookid" of the first "drm_enabled" child of the "package" root; empty on any failure.
std::string ReadBookId(const std::string& path);
