/*
 * Turns platform-neutral menu kinds into GTK terms: standard_item() picks scope, action name and
 * accelerator, and detailed_action() joins the first two, so select_all ends up as
 * "win.select-all".
 */
#include "gtk/standard_items.hpp"

#include <glib.h>

#include "common/standard_titles.hpp"

namespace shell::gtk {

// The views in the item point at string literals, so it may be kept and copied freely.
std::optional<StandardItem> standard_item(menu::Standard kind) {
  using enum menu::Standard;
  using enum ActionScope;
  switch (kind) {
    case about:
      return StandardItem{application, "about", ""};
    case hide:
      return StandardItem{application, "hide", "<Primary>h"};
    case quit:
      return StandardItem{application, "quit", "<Primary>q"};
    case undo:
      return StandardItem{window, "undo", "<Primary>z"};
    case redo:
      return StandardItem{window, "redo", "<Shift><Primary>z"};
    case cut:
      return StandardItem{window, "cut", "<Primary>x"};
    case copy:
      return StandardItem{window, "copy", "<Primary>c"};
    case paste:
      return StandardItem{window, "paste", "<Primary>v"};
    case select_all:
      return StandardItem{window, "select-all", "<Primary>a"};
    case minimize:
      return StandardItem{window, "minimize", "<Primary>m"};
    case close_window:
      return StandardItem{window, "close", "<Primary>w"};
    case services:
    case hide_others:
    case show_all:
      return std::nullopt;
  }
  // Reached only by a value outside the enumerators, since each of them returns above.
  return std::nullopt;
}

std::string item_title(menu::Standard kind) {
  // GLib gives null when neither an application name nor a program name is set; an empty name then
  // stands in.
  const char* name = g_get_application_name();
  return detail::standard_title(kind, name ? name : "");
}

std::string detailed_action(const StandardItem& item) {
  return std::string(item.scope == ActionScope::application ? "app." : "win.") +
         std::string(item.action);
}

}  // namespace shell::gtk
