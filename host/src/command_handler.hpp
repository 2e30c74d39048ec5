#pragma once

#include <functional>

#include "shell/invocation.hpp"

namespace host {

using CommandBody = std::function<void(shell::Invocation&)>;

// Runs `body` as a task on the shell's shared runtime, which takes the whole
// invocation; an exception from the body rejects the call with its text.
void start_command_task(shell::Invocation& invocation, CommandBody body);

// The host's command handler: takes the calls of the host's commands, each
// by its name byte for byte, and nothing else.
shell::Handled handle_command(shell::Invocation& invocation);

}  // namespace host
