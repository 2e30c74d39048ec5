#include <filesystem>
#include <iostream>
#include <span>
#include <system_error>
#include <variant>

#include "command_line.hpp"
#include "menu_hook.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
  // Read before GTK starts, so that --help and --version need no display.
  std::error_code no_folder;  // a folder removed meanwhile: relative names stay so
  const auto here = std::filesystem::current_path(no_folder);
  const auto line = host::read_command_line(
      std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0), here);
  if (const auto* exit = std::get_if<host::PrintAndExit>(&line)) {
    (exit->to_error_stream ? std::cerr : std::cout) << exit->text << std::flush;
    return exit->status;
  }
  return host::start(host::menu_hook, std::get<host::RunWizard>(line).file);
}
