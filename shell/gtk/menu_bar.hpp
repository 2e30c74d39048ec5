#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/error.hpp"
#include "shell/menu.hpp"

namespace shell::gtk {

// Makes `menu` the menu bar of `app`'s windows, with the application-wide
// actions (About, Hide, Quit) and the accelerators of every item. Items that
// have no GTK counterpart are left out. Installs nothing unless all of it
// could be made.
Result<void> install_application_menu(GtkApplication* app, const menu::Menu& menu);

// The window's own actions behind the Edit and Window items: editing goes to
// `view`, Minimize and Close Window act on `window`.
void add_window_menu_actions(GtkApplicationWindow* window, WebKitWebView* view);

}  // namespace shell::gtk
