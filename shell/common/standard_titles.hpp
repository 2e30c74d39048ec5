#pragma once

#include <string>
#include <string_view>

#include "shell/menu.hpp"

namespace shell::detail {

// The title of a standard menu item as every platform shows it: "Quit " and
// the application's name, "Copy", "Hide Others".
std::string standard_title(menu::Standard kind, std::string_view application_name);

}  // namespace shell::detail
