// The shipped host's own web view on the packed page, as an engine for the
// page's tables: each line on standard input is a JSON string, the body of an
// async function to run in the page, and each answer is one line on standard
// output, "answer " and then {"ok": the JSON of its value} or
// {"error": why it failed}. "ready" comes first, once the page has loaded;
// it ends at the end of its input.
#include <cstdlib>
#include <iostream>
#include <string>

#include "app_settings.hpp"
#include "harness.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "startup.hpp"

namespace {

using namespace std::chrono_literals;

// A table may read thousands of documents in one call.
constexpr auto kCallTimeout = 120s;

shell::Json answer_of(test::Harness& harness, const std::string& line) {
  const auto body = shell::Json::parse(line, nullptr, false);
  if (!body.is_string()) return {{"error", "the line is no JSON string"}};
  auto result = harness.run_script("main", body.get<std::string>(), kCallTimeout);
  if (!result) return {{"error", result.error().message}};
  return {{"ok", std::move(*result)}};
}

}  // namespace

int main() {
  auto harness =
      test::Harness::start(host::make_app_builder(host::menu_hook), host::kSettings, host::kPage);
  if (!harness) {
    std::cerr << "host-page-engine: " << harness.error().message << '\n';
    return EXIT_FAILURE;
  }
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << "answer " << answer_of(**harness, line).dump() << std::endl;
  }
  (*harness)->finish();
  return EXIT_SUCCESS;
}
