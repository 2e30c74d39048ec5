#pragma once

#include <filesystem>
#include <optional>

#include "shell/app.hpp"

namespace host {

// The shell's builder with everything that the host registers: the dialog
// facility, the command handler and `menu_hook`. `start_file` is a document
// for the page to open at start.
shell::AppBuilder make_app_builder(shell::MenuHook menu_hook,
                                   std::optional<std::filesystem::path> start_file = {});

// Builds the application from the compiled-in settings and the packed page
// and runs it; returns the process's exit status. A build that fails is
// reported on standard error.
int start(shell::MenuHook menu_hook, std::optional<std::filesystem::path> start_file = {});

}  // namespace host
