/*
 * Puts the application together and runs it: make_app_builder() registers the parts and start()
 * builds from them. One StartFile goes to the command handler and, as a copy, into the hand-over
 * callback, so documents that arrive later join the same queue.
 */
#include "startup.hpp"

#include <cstdlib>
#include <iostream>
#include <memory>

#include "app_settings.hpp"
#include "command_handler.hpp"
#include "opened_document.hpp"
#include "page.hpp"
#include "save_tracker.hpp"
#include "shell/dialog.hpp"
#include "start_file.hpp"

namespace host {

shell::AppBuilder make_app_builder(shell::MenuHook menu_hook,
                                   std::optional<std::filesystem::path> start_file) {
  std::vector<shell::FileLocation> at_start;
  // Must come before the next line, which moves start_file away; without a start file the list
  // stays empty.
  if (start_file) at_start.push_back(shell::FileLocation::of_path(*start_file));
  const StartFile documents(std::move(start_file));
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility())
      .register_facility(std::make_unique<SaveTracker>())
      .register_facility(std::make_unique<OpenedDocument>())
      .command_handler(kCommands, command_handler(documents))
      .documents({std::move(at_start),
                  [documents](shell::FileLocation document) { documents.hand_over(document); }})
      .menu_hook(std::move(menu_hook));
  return builder;
}

int start(shell::MenuHook menu_hook, std::optional<std::filesystem::path> start_file) {
  auto app = make_app_builder(std::move(menu_hook), std::move(start_file)).build(kSettings, kPage);
  if (!app) {
    std::cerr << "Running the application failed: " << app.error().message << '\n';
    return EXIT_FAILURE;
  }
  // run() is called only on an application that was built, and its result becomes the exit status.
  return std::move(*app).run();
}

}  // namespace host
