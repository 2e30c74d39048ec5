#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/menu.hpp"

namespace shell::gtk {

enum class ActionScope { application, window };

// How a standard item acts in a GTK menu bar.
struct StandardItem {
  ActionScope scope;
  std::string_view action;       // name within its scope
  std::string_view accelerator;  // GTK accelerator syntax; empty for none
};

// Kinds that have no GTK counterpart (Services, Hide Others, Show All) have no
// item.
std::optional<StandardItem> standard_item(menu::Standard kind);

// The title as shown now, with the application's name as GLib reports it.
std::string item_title(menu::Standard kind);

// The scoped name menus and accelerators refer to: "app.quit", "win.copy".
std::string detailed_action(const StandardItem& item);

}  // namespace shell::gtk
