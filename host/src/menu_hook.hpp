#pragma once

#include "shell/app_handle.hpp"
#include "shell/error.hpp"
#include "shell/menu.hpp"

namespace host {

// The application menu: the application submenu, "Edit" and "Window", built
// from standard items only. The handle is not needed.
shell::Result<shell::menu::Menu> menu_hook(const shell::AppHandle& app);

}  // namespace host
