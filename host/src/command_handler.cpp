#include "command_handler.hpp"

#include <exception>
#include <string_view>

#include "save_config.hpp"

namespace host {

void start_command_task(shell::Invocation& invocation, CommandBody body) {
  auto& runtime = invocation.app.runtime();
  runtime.spawn([invocation = std::move(invocation), body = std::move(body)]() mutable {
    try {
      body(invocation);
    } catch (const std::exception& error) {
      std::move(invocation.responder).reject(error.what());
    }
  });
}

shell::Handled handle_command(shell::Invocation& invocation) {
  // These 11 bytes exactly: no case folding, no trimming, no prefix.
  if (std::string_view(invocation.command) != "save_config") return shell::Handled::no;
  start_command_task(invocation, save_config);
  return shell::Handled::yes;
}

}  // namespace host
