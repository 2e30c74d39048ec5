#include "command_line.hpp"

#include <string_view>

#include "product.hpp"
#include "shell/dialog.hpp"

namespace host {
namespace {

using product::kProgram;
using product::kVersion;

std::string usage() {
  return std::string("Usage: ") + std::string(kProgram) +
         " [FILE]\n"
         "Write configuration documents for the Tunnelix Connect VPN client.\n"
         "\n"
         "  FILE       a .tlxc or .plist document to open at start\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n";
}

PrintAndExit misuse(const std::string& problem) {
  return {std::string(kProgram) + ": " + problem + "\n" + usage(), true, 2};
}

// File managers hand a document over as a file: URI. Its scheme is read as
// URIs' schemes are, whatever the case.
bool is_file_uri(std::string_view arg) {
  constexpr std::string_view kScheme = "file://";
  if (arg.size() < kScheme.size()) return false;
  for (std::size_t at = 0; at < kScheme.size(); ++at) {
    if ((arg[at] | 0x20) != kScheme[at]) return false;
  }
  return true;
}

}  // namespace

CommandLine read_command_line(std::span<const char* const> args,
                              const std::filesystem::path& working_folder) {
  std::optional<std::filesystem::path> file;
  bool options_ended = false;
  for (const std::string_view arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg == "--help") {
      return PrintAndExit{usage(), false, 0};
    } else if (!options_ended && arg == "--version") {
      return PrintAndExit{std::string(kProgram) + " " + std::string(kVersion) + "\n", false, 0};
    } else if (!options_ended && arg.starts_with("-psn_")) {
      // An older macOS adds the process serial number to a Finder launch.
    } else if (!options_ended && arg.starts_with('-')) {
      return misuse("unknown option " + std::string(arg));
    } else if (file) {
      return misuse("one file at most");
    } else if (arg.empty()) {
      return misuse("the file name is empty");
    } else if (is_file_uri(arg)) {
      auto path = shell::FileLocation(std::string(arg)).to_path();
      if (!path) return misuse(std::string(arg) + " is not a local file");
      file = std::move(*path);
    } else {
      file = working_folder / arg;
    }
  }
  return RunWizard{std::move(file)};
}

}  // namespace host
