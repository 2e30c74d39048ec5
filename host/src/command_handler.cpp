#include "command_handler.hpp"

#include <utility>

#include "open_config.hpp"
#include "save_config.hpp"
#include "save_tracker.hpp"
#include "shell/command_table.hpp"
#include "start_file.hpp"

namespace host {
namespace {

// A host command's body, which runs as a task and answers the call through
// the invocation's responder.
using Body = void (*)(shell::Invocation, const StartFile&);

constexpr auto kTable = shell::command_table<Body>({
    {{"save_config"},
     [](shell::Invocation call, const StartFile&) { save_config(std::move(call)); }},
    {{"open_config"},
     [](shell::Invocation call, const StartFile&) { open_config(std::move(call)); }},
    {{"start_file"},
     [](shell::Invocation call, const StartFile& start) { start.answer(std::move(call)); }},
    {{"save_outcome"},
     [](shell::Invocation call, const StartFile&) { save_outcome(std::move(call)); }},
});

}  // namespace

constinit const std::span<const shell::PageCommand> kCommands = kTable.commands();

shell::CommandHandler command_handler(std::optional<std::filesystem::path> start_file) {
  return command_handler(StartFile(std::move(start_file)));
}

shell::CommandHandler command_handler(StartFile start_file) {
  return [start = std::move(start_file)](shell::Invocation invocation) {
    // The name's bytes exactly: no case folding, no trimming, no prefix.
    const auto* body = kTable.find(invocation.command);
    if (!body) return shell::Handled::no;
    shell::run_as_task(std::move(invocation), [body = *body, start](shell::Invocation call) {
      body(std::move(call), start);
    });
    return shell::Handled::yes;
  };
}

}  // namespace host
