#include "startup.hpp"

#include <cstdlib>
#include <iostream>

#include "app_settings.hpp"
#include "command_handler.hpp"
#include "page.hpp"
#include "shell/dialog.hpp"

namespace host {

shell::AppBuilder make_app_builder(shell::MenuHook menu_hook) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility())
      .command_handler(handle_command)
      .menu_hook(std::move(menu_hook));
  return builder;
}

int start(shell::MenuHook menu_hook) {
  auto app = make_app_builder(std::move(menu_hook)).build(kSettings, kPage);
  if (!app) {
    std::cerr << "Running the application failed: " << app.error().message << '\n';
    return EXIT_FAILURE;
  }
  return std::move(*app).run();
}

}  // namespace host
