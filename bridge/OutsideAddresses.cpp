#include "bridge/OutsideAddresses.h"

bool IsShellAddress(const std::u16string& address) {
  const auto colon = address.find(u':');
  if (colon == std::u16string::npos) return false;
  std::u16string scheme = address.substr(0, colon);
  for (auto& c : scheme)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  // An address with a character the shell would read as the end of the text is none.
  if (address.find(u'\0') != std::u16string::npos) return false;
  if (scheme == u"mailto") return colon + 1 < address.size();
  if (scheme != u"http" && scheme != u"https") return false;
  return address.compare(colon + 1, 2, u"//") == 0 && colon + 3 < address.size();
}
