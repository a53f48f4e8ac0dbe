// Reading the launching page's settings from a large page against a plain line-break scan of the
// same bytes. The assignments sit at the end, so the whole page is scanned.
//   page_bench [--small]   (--small: a 1 MiB page, one round, for a quick run)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/LaunchingPage.h"

namespace {

// main changes both values for --small before MakePage and BestSeconds read them.
size_t pageSize = 64u << 20;
int rounds = 5;

// Body lines cycle through the seven templates, each filled with the line index. The loop stops
// once page and tail together reach pageSize. The resize then cuts off the overshoot, or pads with
// '\n'. The result is exactly pageSize bytes, with the settings only in the last lines.
std::string MakePage() {
  static const char* const kBody[] = {
      "    <div class=\"page\" id=\"p%d\"><img src=\"files/page%d.jpg\" alt=\"Page %d\"></div>\r\n",
      "    var pageIndex = %d; var scale = 1.25; var caption = \"Chapter %d\";\r\n",
      "    if (flip.current == %d) { flip.go(flip.current + 1, \"next\"); }\r\n",
      "    <a href=\"#p%d\" onclick=\"return flipToPage(%d);\">Go to %d</a>\r\n",
      "    function onPage%d(evt) { handleKeyboard(evt.keyCode, %d); return false; }\r\n",
      "    // page %d: keep the \"layout\" in step with the reader's zoom = %d\r\n",
      "    settings[\"width%d\"] = \"%d px\"; settings.height = window.innerHeight;\r\n",
  };
  std::string page =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
      "<title>A Large Book &quot;Volume One&quot;</title>\r\n<script type=\"text/javascript\">\r\n";
  const std::string tail =
      "    var urlOfFlipBook = \"book.xml\";\r\n"
      "    var urlOfMain = \"files/main.html\";\r\n"
      "    var urlOfAdditionalControl = \"files/ctrl.swf\";\r\n"
      "    var flatstructure = \"\";\r\n"
      "    var useFullScreen = \"1\";\r\n"
      "</script>\r\n</head>\r\n<body></body>\r\n</html>\r\n";
  // The extra 256 bytes cover the last body line, which may pass the limit before the resize cuts
  // it, so the appends never reallocate.
  page.reserve(pageSize + 256);
  char line[256];
  for (int i = 0; page.size() + tail.size() < pageSize; ++i) {
    // Arguments beyond a template's own %d count are ignored, so all seven templates take the same
    // three values.
    const int n = std::snprintf(line, sizeof line, kBody[i % 7], i, i, i);
    page.append(line, static_cast<size_t>(n));
  }
  page.resize(pageSize - tail.size(), '\n');
  return page + tail;
}

template <typename F>
double BestSeconds(F&& run) {
  // Keeps the fastest of the rounds, so a slow round caused by other load on the machine doesn't
  // count.
  double best = 1e30;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (took.count() < best) best = took.count();
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--small") {
    pageSize = 1u << 20;
    rounds = 1;
  }
  const std::string page = MakePage();
  const double mib = static_cast<double>(page.size()) / (1 << 20);

  TLaunchingPageParams params;
  bool ok = false;
  const double readSeconds = BestSeconds([&] {
    // Resets the settings each round, so values from an earlier round can't make the check below
    // pass.
    params = TLaunchingPageParams();
    ok = ReadLaunchingPageParams(page, params);
  });

  size_t lines = 0;
  // The baseline reads the same bytes once with memchr and counts the '\n' characters.
  const double scanSeconds = BestSeconds([&] {
    lines = 0;
    const char* p = page.data();
    const char* end = p + page.size();
    while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
      ++lines;
      ++p;
    }
  });

  // Checked after timing: the main file and useFullScreen come from the tail, so they prove the
  // reader reached the end of the page. Without them no figures are printed and the exit code is
  // 1.
  if (!ok || params.UrlOfMain != "files/main.html" || !params.UseFullScreen) {
    std::fprintf(stderr, "page settings not read\n");
    return 1;
  }
  std::printf("page: %.0f MiB, %zu lines\n", mib, lines);
  std::printf("ReadLaunchingPageParams: %8.1f MiB/s (%.1f ms)\n", mib / readSeconds, readSeconds * 1e3);
  std::printf("memchr line scan:        %8.1f MiB/s (%.1f ms)\n", mib / scanSeconds, scanSeconds * 1e3);
  // A value above 1 means reading the settings took longer than the bare line scan.
  std::printf("ratio (read / scan time): %.2f\n", readSeconds / scanSeconds);
  return 0;
}
