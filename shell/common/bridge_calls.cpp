#include "common/bridge_calls.hpp"

#include <charconv>
#include <optional>
#include <string>

#include "common/app_url.hpp"
#include "common/bridge_script.hpp"

namespace shell::detail {

std::vector<std::string_view> document_scripts(const Settings& settings,
                                               const CommandRouter& router) {
  std::vector<std::string_view> scripts;
  if (settings.security.freeze_prototype) scripts.push_back(freeze_prototype_script());
  scripts.push_back(bridge_script());
  for (const auto script : router.page_scripts()) scripts.push_back(script);
  return scripts;
}

namespace {

// The code unit of the \u escape at `at`, or none when there is none.
std::optional<unsigned> escape_at(std::string_view text, std::size_t at) {
  if (text.size() < at + 6 || text.compare(at, 2, "\\u") != 0) return std::nullopt;
  const char* digits = text.data() + at + 2;
  unsigned unit = 0;
  const auto [end, failed] = std::from_chars(digits, digits + 4, unit, 16);
  if (failed != std::errc() || end != digits + 4) return std::nullopt;
  return unit;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// JSON.stringify writes a lone surrogate as its \u escape, and the JSON
// reader refuses the whole text for it. UTF-8 has no form for one, so it
// becomes U+FFFD, as the page's own UTF-8 encoders (TextEncoder, Blob) make
// it. In JSON text a backslash only ever starts an escape in a string.
void mend_lone_surrogates(std::string& text) {
  for (std::size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at)) {
    const auto unit = escape_at(text, at);
    if (!unit) {
      at += 2;  // another escape, or one that the reader will refuse
      continue;
    }
    if (is_high_surrogate(*unit)) {
      const auto next = escape_at(text, at + 6);
      if (next && is_low_surrogate(*next)) {
        at += 12;
        continue;
      }
    }
    if (is_high_surrogate(*unit) || is_low_surrogate(*unit)) text.replace(at + 2, 4, "fffd");
    at += 6;
  }
}

}  // namespace

void receive_call(CommandRouter& router, std::string_view window, std::string_view page_url,
                  std::string_view message, std::unique_ptr<ReplyChannel> reply) noexcept {
  std::string text(message);
  mend_lone_surrogates(text);
  Json call = Json::parse(text, nullptr, false);
  if (call.is_discarded()) {
    reply->reject("A call that is not JSON text was refused");
    return;
  }
  if (!call.is_object() || !call.contains("command") || !call["command"].is_string()) {
    reply->reject("A call without a command name was refused");
    return;
  }
  std::string command = call["command"];
  Responder responder(std::move(reply), command);
  if (!is_app_url(page_url)) {
    std::move(responder).reject("Command " + command +
                                " was refused: only the application's own pages may call it");
    return;
  }
  Json args = call.contains("args") ? std::move(call["args"]) : Json::object();
  router.dispatch(Invocation{std::move(command), std::move(args), std::move(responder),
                             AccessInfo{std::string(window), std::string(kAppOrigin)},
                             router.handle()});
}

}  // namespace shell::detail
