#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "shell/app.hpp"
#include "shell/invocation.hpp"

namespace host {

using CommandBody = std::function<void(shell::Invocation&)>;

// Runs `body` as a task on the shell's shared runtime, which takes the whole
// invocation; an exception from the body rejects the call with its text.
void start_command_task(shell::Invocation& invocation, CommandBody body);

// The host's command handler: takes the calls of the host's commands, each
// by its name byte for byte, and nothing else. `start_file` is the document
// given on the command line, which the start_file command answers.
shell::CommandHandler command_handler(std::optional<std::filesystem::path> start_file);

}  // namespace host
