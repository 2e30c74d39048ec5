#include "gtk/standard_items.hpp"

#include <glib.h>

namespace shell::gtk {

std::optional<StandardItem> standard_item(menu::Standard kind) {
  using enum menu::Standard;
  using enum ActionScope;
  switch (kind) {
    case about:
      return StandardItem{"About ", true, application, "about", ""};
    case hide:
      return StandardItem{"Hide ", true, application, "hide", "<Primary>h"};
    case quit:
      return StandardItem{"Quit ", true, application, "quit", "<Primary>q"};
    case undo:
      return StandardItem{"Undo", false, window, "undo", "<Primary>z"};
    case redo:
      return StandardItem{"Redo", false, window, "redo", "<Shift><Primary>z"};
    case cut:
      return StandardItem{"Cut", false, window, "cut", "<Primary>x"};
    case copy:
      return StandardItem{"Copy", false, window, "copy", "<Primary>c"};
    case paste:
      return StandardItem{"Paste", false, window, "paste", "<Primary>v"};
    case select_all:
      return StandardItem{"Select All", false, window, "select-all", "<Primary>a"};
    case minimize:
      return StandardItem{"Minimize", false, window, "minimize", "<Primary>m"};
    case close_window:
      return StandardItem{"Close Window", false, window, "close", "<Primary>w"};
    case services:
    case hide_others:
    case show_all:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string item_title(const StandardItem& item) {
  std::string title(item.title);
  if (item.title_names_app) {
    if (const char* name = g_get_application_name()) title += name;
  }
  return title;
}

std::string detailed_action(const StandardItem& item) {
  return std::string(item.scope == ActionScope::application ? "app." : "win.") +
         std::string(item.action);
}

}  // namespace shell::gtk
