// The book's document-created script on its own: the least engine host of the start-up benchmark
// builds the same one from this file.
#include "app/EngineSettings.h"
#include "bridge/PageKeysScript.h"
#include "config/BookHost.h"

std::string BookDocumentScript(const std::string& restoreScript) {
  std::string script = std::string(kEmulatorHintOffScript) + "\n" + kPageKeysScript + "\nif (window.top === window) {\n";
  script += std::string(kEmulatorSettingsScript) + "\n";
  if (!restoreScript.empty()) script += restoreScript + "\n";
  script +=
      "document.addEventListener(\"DOMContentLoaded\", function () {"
      " var script = document.createElement(\"script\");"
      " script.src = \"" + std::string(kEmulatorScriptAddress) + "\";"
      " document.head.appendChild(script); });\n}";
  return script;
}
