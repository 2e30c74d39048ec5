#include "common/bridge_calls.hpp"

#include <string>

#include "common/app_url.hpp"
#include "common/bridge_script.hpp"

namespace shell::detail {

std::vector<std::string_view> document_scripts(const Settings& settings,
                                               const CommandRouter& router) {
  std::vector<std::string_view> scripts;
  if (settings.security.freeze_prototype) scripts.push_back(kFreezePrototypeScript);
  scripts.push_back(kBridgeScript);
  for (const auto script : router.page_scripts()) scripts.push_back(script);
  return scripts;
}

void receive_call(CommandRouter& router, std::string_view window, std::string_view page_url,
                  std::string_view message, std::unique_ptr<ReplyChannel> reply) {
  Json call = Json::parse(message, nullptr, false);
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
