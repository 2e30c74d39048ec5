#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/menu.hpp"

namespace shell::gtk {

// Makes `menu`, a checked one, the menu bar of `app`'s windows, with the
// application-wide actions (About, Hide, Quit) and the accelerators of every
// item. Items that have no GTK counterpart are left out. Quit closes each
// window as its close button does.
void install_application_menu(GtkApplication* app, const menu::Menu& menu);

// The window's own actions behind the Edit and Window items and the page
// items of `menu`: editing goes to `view`, Minimize and Close Window act on
// `window`, page items hand their events to the page in `view`.
void add_window_menu_actions(GtkApplicationWindow* window, WebKitWebView* view,
                             const menu::Menu& menu);

}  // namespace shell::gtk
