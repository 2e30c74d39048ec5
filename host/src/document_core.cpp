#include "document_core.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "host_scripts.hpp"
#include "page.hpp"

namespace host {
namespace {

// The last of the core files: it publishes TLXDocuments.
constexpr std::string_view kFacadeKey = "/assets/documents.js";

// The packed files are fixed at build time, so one missing is a fault of the
// build; it is still told as an error, never a crash.
Result<std::string> packed(const shell::AssetSet& assets, std::string_view key) {
  const auto bytes = assets.get(key);
  if (!bytes) return failure(std::string(key) + " is not packed");
  return std::string(bytes->begin(), bytes->end());
}

// The page's core files as keys of the packed page ("/assets/data.js"):
// the scripts that index.html loads, in its order, up to the one that
// publishes the documents' façade. The page itself says which they are, so
// no second list can drift from it.
Result<std::vector<std::string>> core_files() {
  auto page = packed(kPage, "/index.html");
  if (!page) return std::unexpected(page.error());
  constexpr std::string_view kScript = "<script src=\"";
  std::vector<std::string> keys;
  for (auto at = page->find(kScript); at != std::string::npos; at = page->find(kScript, at)) {
    at += kScript.size();
    const auto end = page->find('"', at);
    if (end == std::string::npos) break;
    keys.push_back("/" + page->substr(at, end - at));
    if (keys.back() == kFacadeKey) return keys;
  }
  return failure(std::string("index.html loads no ") + std::string(kFacadeKey));
}

}  // namespace

Result<std::unique_ptr<ScriptEngine>> start_document_core() {
  auto files = core_files();
  if (!files) return std::unexpected(files.error());
  auto engine = std::make_unique<ScriptEngine>();
  for (const auto& key : *files) {
    auto script = packed(kPage, key);
    if (!script) return std::unexpected(script.error());
    if (auto ran = engine->run(*script, key); !ran) return std::unexpected(ran.error());
  }
  return engine;
}

Result<std::unique_ptr<ScriptEngine>> start_command_line_core() {
  auto engine = start_document_core();
  if (!engine) return engine;
  auto driver = packed(kHostScripts, kDriverKey);
  if (!driver) return std::unexpected(driver.error());
  if (auto kept = (*engine)->keep_function(*driver, kDriverKey); !kept) {
    return std::unexpected(kept.error());
  }
  return engine;
}

}  // namespace host
