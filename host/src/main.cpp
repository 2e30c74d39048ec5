#include <filesystem>
#include <iostream>
#include <span>
#include <system_error>
#include <variant>

#include "command_line.hpp"
#include "document_commands.hpp"
#include "menu_hook.hpp"
#include "startup.hpp"

int main(int argc, char** argv) {
  // Read before GTK starts, so that --help, --version, --check and --convert
  // need no display.
  std::error_code no_folder;  // a folder removed meanwhile: relative names stay so
  const auto here = std::filesystem::current_path(no_folder);
  const auto line = host::read_command_line(
      std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0), here);
  if (const auto* exit = std::get_if<host::PrintAndExit>(&line)) {
    (exit->to_error_stream ? std::cerr : std::cout) << exit->text << std::flush;
    return exit->status;
  }
  if (const auto* check = std::get_if<host::CheckFiles>(&line)) {
    return static_cast<int>(host::run_check(*check, std::cout, std::cerr));
  }
  if (const auto* convert = std::get_if<host::ConvertFile>(&line)) {
    return static_cast<int>(host::run_convert(*convert, std::cout, std::cerr));
  }
  return host::start(host::menu_hook, std::get<host::RunWizard>(line).file);
}
