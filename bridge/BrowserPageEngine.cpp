#include "bridge/BrowserPageEngine.h"

#include "config/Unicode.h"

using namespace platform;

namespace {

// A global variable of the page's window, read late-bound through the document's parentWindow.
// A missing document or window fails as a member read of an empty value does.
Variant PageVariable(const std::optional<PageDocument>& document, const std::u16string& name) {
  const Variant documentValue = document ? document->AsVariant() : Variant();
  return documentValue.ReadMember(u"parentWindow").ReadMember(name);
}

}  // namespace

void TBrowserPageEngine::Run(const std::string& statement) {
  const auto document = browser_.Document();
  if (!document) return;
  const auto window = document->QueryHtmlDocument2().ParentWindow();
  if (!window) return;
  // The page's own failures (a script error, a function it lacks) are not the launcher's.
  (void)window->ExecScript(AnsiToWide(statement), u"JavaScript");
}

void TBrowserPageEngine::Read(const std::vector<std::u16string>& names, ReadDone done) {
  std::vector<TPageValue> values;
  for (const auto& name : names) {
    const auto document = browser_.Document();  // its failure is the caller's
    TPageValue value;
    try {
      value.value = PageVariable(document, name);
    } catch (const std::exception&) {
      value.failure = std::current_exception();
    }
    values.push_back(std::move(value));
  }
  done(std::move(values));
}
