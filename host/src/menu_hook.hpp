#pragma once

#include "shell/app_handle.hpp"
#include "shell/error.hpp"
#include "shell/menu.hpp"

namespace host {

// The application menu: the application submenu, "File", "Edit" and
// "Window". File's items act in the page, the others are standard items.
// The handle is not needed.
shell::Result<shell::menu::Menu> menu_hook(const shell::AppHandle& app);

}  // namespace host
