#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace host {

// Start the window, with this document opened at start when one was given.
struct RunWizard {
  std::optional<std::filesystem::path> file;  // absolute
};

// Print `text` and end with `status`, without a window: --help, --version, or
// a command line that cannot be read (status 2, the text on standard error).
struct PrintAndExit {
  std::string text;
  bool to_error_stream;
  int status;
};

using CommandLine = std::variant<RunWizard, PrintAndExit>;

// Reads the arguments after the program's name. "--" ends the options; a
// relative file is taken from `working_folder`, the folder at start.
CommandLine read_command_line(std::span<const char* const> args,
                              const std::filesystem::path& working_folder);

}  // namespace host
