#pragma once

#include "shell/settings.hpp"

namespace shell::gtk {

// Makes `icon` the icon of every window created from now on; an empty icon
// leaves windows to the desktop's default.
void set_default_window_icon(const WindowIcon& icon);

}  // namespace shell::gtk
