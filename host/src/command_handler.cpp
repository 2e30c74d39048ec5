#include "command_handler.hpp"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "open_config.hpp"
#include "save_config.hpp"
#include "start_file.hpp"

namespace host {
namespace {

// A host command: its name, and the body that runs as a task and answers the
// call through the invocation's responder.
struct HostCommand {
  std::string_view name;
  std::function<void(shell::Invocation)> body;
};

}  // namespace

shell::CommandHandler command_handler(std::optional<std::filesystem::path> start_file) {
  std::vector<HostCommand> commands = {
      {"save_config", save_config},
      {"open_config", open_config},
      {"start_file", [start = StartFile(std::move(start_file))](
                         shell::Invocation invocation) { start.answer(std::move(invocation)); }},
  };
  return [commands = std::move(commands)](shell::Invocation invocation) {
    // The name's bytes exactly: no case folding, no trimming, no prefix.
    const auto command =
        std::ranges::find(commands, std::string_view(invocation.command), &HostCommand::name);
    if (command == commands.end()) return shell::Handled::no;
    shell::run_as_task(std::move(invocation), command->body);
    return shell::Handled::yes;
  };
}

}  // namespace host
