// Paths in the page's requests on the engine's road. The page builds them from its own address,
// which there is the virtual host's ("file:///https://book.pagewickvantro.example/resources/a.txt").
#pragma once
#include <string>

// path with the virtual host's address of the program folder (in either slash form, at the start
// or after "file:///" or "file:\\\", letter case ignored) replaced by programFolder (ending in
// "\"); any other path as it stands.
std::string FromVirtualHost(const std::string& path, const std::string& programFolder);
