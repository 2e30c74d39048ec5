#pragma once

#include <filesystem>
#include <optional>
#include <span>

#include "shell/app.hpp"
#include "start_file.hpp"

namespace host {

// The host's own commands, which the page calls by these names once the
// settings grant them ("host:allow-save_config", or "host:default" for all).
// Read from the same table that the handler takes their calls from.
extern const std::span<const shell::PageCommand> kCommands;

// The host's command handler: takes the calls of kCommands, each by its name
// byte for byte, and nothing else, and runs each as a task on the shell's
// runtime. `start_file` is the document given on the command line, which the
// start_file command answers.
shell::CommandHandler command_handler(std::optional<std::filesystem::path> start_file);

// The same over documents that are also handed over after start.
shell::CommandHandler command_handler(StartFile start_file);

}  // namespace host
