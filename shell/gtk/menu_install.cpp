#include "gtk/menu_install.hpp"

namespace shell::gtk {

void install_menu(GtkApplication*, GtkApplicationWindow*, const menu::Menu&) {
  // No menu bar is built from the model yet; the window shows none.
}

}  // namespace shell::gtk
