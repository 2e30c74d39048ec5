// The command line's JavaScriptCore over the packed page's core files, as an
// engine for the page's tables: each line on standard input is a JSON
// string, a script that sets globalThis.__tableAnswer to its answer's text,
// at once or once its promise settles; each answer is one line on standard
// output, "answer " and then {"ok": that text} or {"error": why it failed}.
// "ready" comes first; it ends at the end of its input.
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "document_core.hpp"

namespace {

using Json = nlohmann::json;

// Promise reactions run before a call of the C API returns, so a script's
// answer is there for the next call, or never.
constexpr std::string_view kAnswer =
    "(function () { const answer = globalThis.__tableAnswer; "
    "globalThis.__tableAnswer = undefined; return answer === undefined ? null : answer; })";

Json answer_of(host::ScriptEngine& engine, const std::string& line) {
  const auto script = Json::parse(line, nullptr, false);
  if (!script.is_string()) return {{"error", "the line is no JSON string"}};
  if (auto ran = engine.run(script.get<std::string>(), "table"); !ran) {
    return {{"error", ran.error().message}};
  }
  auto answer = engine.call("null");
  if (!answer) return {{"error", answer.error().message}};
  const auto text = Json::parse(*answer);
  if (!text.is_string()) return {{"error", "the script left no answer"}};
  return {{"ok", text}};
}

}  // namespace

int main() {
  auto engine = host::start_document_core();
  if (!engine) {
    std::cerr << "host-core-engine: " << engine.error().message << '\n';
    return EXIT_FAILURE;
  }
  if (auto kept = (*engine)->keep_function(kAnswer, "answer"); !kept) {
    std::cerr << "host-core-engine: " << kept.error().message << '\n';
    return EXIT_FAILURE;
  }
  std::cout << "ready" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << "answer " << answer_of(**engine, line).dump() << std::endl;
  }
  return EXIT_SUCCESS;
}
