#include "command_handler.hpp"

#include <algorithm>
#include <exception>
#include <string_view>

#include "open_config.hpp"
#include "save_config.hpp"

namespace host {
namespace {

// A host command: its name, and the body that runs as a task and answers the
// call through the invocation's responder.
struct HostCommand {
  std::string_view name;
  void (*body)(shell::Invocation&);
};

constexpr HostCommand kCommands[] = {
    {"save_config", save_config},
    {"open_config", open_config},
};

}  // namespace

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
  // The name's bytes exactly: no case folding, no trimming, no prefix.
  const auto* command =
      std::ranges::find(kCommands, std::string_view(invocation.command), &HostCommand::name);
  if (command == std::end(kCommands)) return shell::Handled::no;
  start_command_task(invocation, command->body);
  return shell::Handled::yes;
}

}  // namespace host
