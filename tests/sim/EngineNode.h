// Runs the launcher's page scripts for the reader's data in Node against a stand-in of the
// page's storages, so that the scripts' own logic is what the tests check.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace enginenode {

using Items = std::map<std::string, std::string>;

struct Page {
  Items local;    // the engine's local storage before the opening
  Items session;  // its session storage (empty for a new opening)
  std::string protocol = "https:";
  std::string hostname = "book.pagewickvantro.example";
  bool frame = false;
  int loads = 1;    // documents created in this session (2: a reload)
  Items between;    // what the movie writes after the first document was created
  std::string saveExpression;  // evaluated at the end when not empty
  // Local storage's quota, in UTF-16 units of keys and values (0: none): a write past it throws
  // a QuotaExceededError and changes nothing, as in Chromium.
  std::size_t quota = 0;
};

struct Outcome {
  Items local;
  Items session;
  std::string saved;  // the save expression's value as JSON, as the engine answers it
};

inline const char kHarness[] = R"JS(
'use strict';
const fs = require('fs');
const page = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const script = fs.readFileSync(process.argv[3], 'utf8');
function storage(items, quota) {
  const m = new Map(Object.entries(items));
  const size = () => [...m].reduce((n, [k, v]) => n + k.length + v.length, 0);
  return {
    get length() { return m.size; },
    key(i) { const keys = [...m.keys()]; return i < keys.length ? keys[i] : null; },
    getItem(k) { return m.has(String(k)) ? m.get(String(k)) : null; },
    setItem(k, v) {
      k = String(k);
      v = String(v);
      const old = m.has(k) ? k.length + m.get(k).length : 0;
      if (quota && size() - old + k.length + v.length > quota) {
        const e = new Error('The quota has been exceeded.');
        e.name = 'QuotaExceededError';
        throw e;
      }
      m.set(k, v);
    },
    removeItem(k) { m.delete(String(k)); },
    all() { return Object.fromEntries(m); },
  };
}
const window = { localStorage: storage(page.local, page.quota), sessionStorage: storage(page.session, 0) };
window.top = page.frame ? {} : window;
const location = { protocol: page.protocol, hostname: page.hostname };
for (let i = 0; i < page.loads; i++) {
  new Function('window', 'location', script)(window, location);
  if (i === 0) for (const [k, v] of Object.entries(page.between)) window.localStorage.setItem(k, v);
}
let saved = '';
if (page.saveExpression) {
  const value = new Function('window', 'location', 'return ' + page.saveExpression)(window, location);
  saved = value === undefined ? 'null' : JSON.stringify(value);
}
process.stdout.write(JSON.stringify({ local: window.localStorage.all(), session: window.sessionStorage.all(), saved }));
)JS";

inline Outcome Run(const std::string& script, const Page& page) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() /
                       ("pwv-engine-node-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  const nlohmann::json state = {{"local", page.local},       {"session", page.session},
                                {"protocol", page.protocol}, {"hostname", page.hostname},
                                {"frame", page.frame},       {"loads", page.loads},
                                {"between", page.between},   {"saveExpression", page.saveExpression},
                                {"quota", page.quota}};
  std::ofstream(dir / "harness.js") << kHarness;
  std::ofstream(dir / "page.json") << state.dump();
  std::ofstream(dir / "script.js", std::ios::binary) << script;
  const std::string command = "node \"" + (dir / "harness.js").string() + "\" \"" + (dir / "page.json").string() +
                              "\" \"" + (dir / "script.js").string() + "\" > \"" + (dir / "out.json").string() + "\"";
  const int status = std::system(command.c_str());
  std::stringstream out;
  out << std::ifstream(dir / "out.json").rdbuf();
  fs::remove_all(dir);
  Outcome outcome;
  EXPECT_EQ(status, 0) << "node failed (is Node.js installed?): " << command;
  if (status != 0) return outcome;
  const auto result = nlohmann::json::parse(out.str());
  outcome.local = result.at("local").get<Items>();
  outcome.session = result.at("session").get<Items>();
  outcome.saved = result.at("saved").get<std::string>();
  return outcome;
}

}  // namespace enginenode
