#pragma once

#include "shell/app.hpp"

namespace host {

// The shell's builder with everything that the host registers: the dialog
// facility, the command handler and `menu_hook`.
shell::AppBuilder make_app_builder(shell::MenuHook menu_hook);

// Builds the application from the compiled-in settings and the packed page
// and runs it; returns the process's exit status. A build that fails is
// reported on standard error.
int start(shell::MenuHook menu_hook);

}  // namespace host
