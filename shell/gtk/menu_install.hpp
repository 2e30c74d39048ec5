#pragma once

#include <gtk/gtk.h>

#include "shell/menu.hpp"

namespace shell::gtk {

// Puts the application menu that the menu hook returned into `window`, which
// is about to be shown for the first time.
void install_menu(GtkApplication* application, GtkApplicationWindow* window,
                  const menu::Menu& menu);

}  // namespace shell::gtk
