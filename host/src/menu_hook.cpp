#include "menu_hook.hpp"

namespace host {

shell::Result<shell::menu::Menu> menu_hook(const shell::AppHandle&) {
  return shell::menu::make_menu({});
}

}  // namespace host
