#pragma once

#include "shell/app_handle.hpp"
#include "shell/menu.hpp"

namespace host {

// The application menu, built once while the shell is built.
shell::Result<shell::menu::Menu> menu_hook(const shell::AppHandle& app);

}  // namespace host
