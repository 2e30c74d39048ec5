#pragma once

#include <gtk/gtk.h>

#include "shell/menu.hpp"

namespace shell::gtk {

// Opens GTK's standard About dialog with the set fields of `record`, modal
// to `parent` when there is one. The dialog destroys itself when answered.
void show_about_dialog(GtkWindow* parent, const menu::AboutRecord& record);

}  // namespace shell::gtk
