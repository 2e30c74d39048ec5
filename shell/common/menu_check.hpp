#pragma once

#include "shell/error.hpp"
#include "shell/menu.hpp"

namespace shell::detail {

// Refuses a menu that no platform can show: a submenu without a title, an
// About item without its record or with an icon whose pixels do not fill
// it, a second About item, a page item without a title, with an event that
// is no event name or a key that is no key, or with an event or a key that
// an earlier page item has.
Result<void> check_menu(const menu::Menu& menu);

}  // namespace shell::detail
