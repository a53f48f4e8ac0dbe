// The addresses of empty documents, the same rule for every platform's engine.
#include "platform/WebView.h"

namespace platform {

bool IsEmptyDocumentAddress(const std::u16string& address) {
  std::u16string lower = address.substr(0, address.find_first_of(u"?#"));
  for (auto& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower == u"about:blank" || lower == u"about:srcdoc";
}

}  // namespace platform
