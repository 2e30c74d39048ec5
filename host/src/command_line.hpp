#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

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

// --check: judge each file as Review would, without a window. Files stay as
// given, which is how the output names them.
struct CheckFiles {
  std::vector<std::string> files;
  std::optional<std::string> os;  // the platform chosen; else the file's own
  bool json = false;
};

// --convert: write the document that the wizard would save after opening
// `file` and choosing the platform `to`.
struct ConvertFile {
  std::string file;
  std::string to;
  std::optional<std::string> output;  // standard output without it
};

using CommandLine = std::variant<RunWizard, PrintAndExit, CheckFiles, ConvertFile>;

// Reads the arguments after the program's name. "--" ends the options; a
// relative file is taken from `working_folder`, the folder at start. With
// --check or --convert the arguments are that command's.
CommandLine read_command_line(std::span<const char* const> args,
                              const std::filesystem::path& working_folder);

}  // namespace host
