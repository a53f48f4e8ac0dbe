/*
 * Maps page paths on the virtual host back to the program folder.
 */
#include "bridge/RequestPaths.h"

#include "config/BookHost.h"
#include "config/Paths.h"
#include "platform/Text.h"

namespace {

bool StartsAt(const std::string& lower, std::size_t at, const std::string& what) {
  return lower.compare(at, what.size(), what) == 0;
}

}  // namespace

std::string FromVirtualHost(const std::string& path, const std::string& programFolder) {
  const std::string lower = platform::AnsiLowerCase(path);
  std::size_t at = 0;
  for (const char* prefix : {"file:///", "file:\\\\\\"})
    if (StartsAt(lower, 0, prefix)) at = std::char_traits<char>::length(prefix);
  for (const std::string& origin : {std::string(kBookOrigin), ToBackslashPath(kBookOrigin)})
    if (StartsAt(lower, at, origin)) return path.substr(0, at) + programFolder + path.substr(at + origin.size());
  return path;
}
