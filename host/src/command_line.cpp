#include "command_line.hpp"

#include <array>
#include <string_view>

#include "product.hpp"
#include "shell/dialog.hpp"

namespace host {
namespace {

using product::kProgram;
using product::kVersion;

constexpr std::string_view kCheck = "--check";
constexpr std::string_view kConvert = "--convert";
constexpr std::array<std::string_view, 3> kPlatforms = {"windows", "macos", "ios"};

// The platforms as the usage shows them ("windows|macos|ios"), or as a
// misuse names them ("windows, macos or ios").
std::string platforms_joined(std::string_view between, std::string_view before_last) {
  std::string joined;
  for (std::size_t at = 0; at < kPlatforms.size(); ++at) {
    if (at > 0) joined += at + 1 == kPlatforms.size() ? before_last : between;
    joined += kPlatforms[at];
  }
  return joined;
}

std::string usage() {
  const std::string program(kProgram);
  const std::string again = "\n       " + program + " ";
  const std::string platform = platforms_joined("|", "|");
  return "Usage: " + program + " [FILE]" + again + "--check [--os " + platform +
         "] [--json] FILE..." + again + "--convert FILE --to " + platform +
         " [--output OUT]\n"
         "Write configuration documents for the Tunnelix Connect VPN client.\n"
         "\n"
         "  FILE       a .tlxc or .plist document to open at start\n"
         "  --check    print what Review would note of each FILE, one line each;\n"
         "             a .tlxc that tells neither Windows nor macOS is checked for both\n"
         "    --os     check as if this platform was chosen after opening\n"
         "    --json   print one JSON array instead, an object for each FILE\n"
         "  --convert  write the document the wizard would save after opening FILE\n"
         "             and choosing a platform, with its notes on standard error\n"
         "    --to     the platform chosen\n"
         "    --output write it to OUT, as a save does, instead of standard output\n"
         "  --help     show this help and exit\n"
         "  --version  show the version and exit\n"
         "\n"
         "--check and --convert need no display. Their exit status is 0 when every\n"
         "FILE opened with no note and nothing left out, 1 when any has a note or\n"
         "something not kept, and 2 when any could not be opened or written, or\n"
         "the command line is wrong.\n";
}

PrintAndExit help() { return {usage(), false, 0}; }

PrintAndExit misuse(const std::string& problem) {
  return {std::string(kProgram) + ": " + problem + "\n" + usage(), true, 2};
}

// A command's misuse is said in one line and points at the help.
PrintAndExit command_misuse(std::string_view command, const std::string& problem) {
  const std::string program(kProgram);
  return {program + " " + std::string(command) + ": " + problem + "\nTry '" + program +
              " --help' for more.\n",
          true, 2};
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

bool is_platform(std::string_view name) {
  return std::ranges::find(kPlatforms, name) != kPlatforms.end();
}

// The arguments of --check or --convert, one at a time: options with their
// values ("--os ios" or "--os=ios"), and the operands, which "--" ends the
// options before.
class CommandArgs {
 public:
  CommandArgs(std::span<const char* const> args, std::string_view command)
      : args_(args), command_(command) {}

  struct Item {
    std::string_view option;  // empty for an operand
    std::string value;        // the option's value, or the operand
  };

  // The next item, or nothing when the arguments are used up; a misuse when
  // an option lacks its value or is unknown. `valued` lists the options that
  // take one, `flags` those that take none.
  std::variant<std::monostate, Item, PrintAndExit> next(std::span<const std::string_view> valued,
                                                        std::span<const std::string_view> flags) {
    while (at_ < args_.size()) {
      const std::string_view arg = args_[at_++];
      if (ended_ || !arg.starts_with('-') || arg == "-") return Item{{}, std::string(arg)};
      if (arg == "--") {
        ended_ = true;
        continue;
      }
      if (arg == command_) continue;  // the command itself, wherever it stands
      const auto equals = arg.find('=');
      const auto name = arg.substr(0, equals);
      if (std::ranges::find(valued, name) != valued.end()) {
        if (equals != std::string_view::npos)
          return Item{name, std::string(arg.substr(equals + 1))};
        if (at_ == args_.size())
          return command_misuse(command_, std::string(name) + " needs a value");
        return Item{name, args_[at_++]};
      }
      if (std::ranges::find(flags, arg) != flags.end()) return Item{arg, {}};
      return command_misuse(command_, "unknown option " + std::string(arg));
    }
    return std::monostate{};
  }

 private:
  std::span<const char* const> args_;
  std::string_view command_;
  std::size_t at_ = 0;
  bool ended_ = false;
};

std::optional<PrintAndExit> platform_misuse(std::string_view command, std::string_view option,
                                            std::string_view value) {
  if (is_platform(value)) return std::nullopt;
  return command_misuse(command, std::string(option) + " takes " + platforms_joined(", ", " or ") +
                                     ", not \"" + std::string(value) + "\"");
}

CommandLine read_check(std::span<const char* const> args) {
  constexpr std::array<std::string_view, 1> kValued = {"--os"};
  constexpr std::array<std::string_view, 1> kFlags = {"--json"};
  CommandArgs reader(args, kCheck);
  CheckFiles check;
  while (true) {
    auto item = reader.next(kValued, kFlags);
    if (auto* misuse = std::get_if<PrintAndExit>(&item)) return std::move(*misuse);
    auto* read = std::get_if<CommandArgs::Item>(&item);
    if (!read) break;
    if (read->option == "--json") {
      check.json = true;
    } else if (read->option == "--os") {
      if (auto wrong = platform_misuse(kCheck, read->option, read->value)) return *wrong;
      check.os = std::move(read->value);
    } else if (read->value.empty()) {
      return command_misuse(kCheck, "a file name is empty");
    } else {
      check.files.push_back(std::move(read->value));
    }
  }
  if (check.files.empty()) return command_misuse(kCheck, "no FILE to check");
  return check;
}

CommandLine read_convert(std::span<const char* const> args) {
  constexpr std::array<std::string_view, 2> kValued = {"--to", "--output"};
  CommandArgs reader(args, kConvert);
  std::optional<std::string> file;
  std::optional<std::string> to;
  std::optional<std::string> output;
  while (true) {
    auto item = reader.next(kValued, {});
    if (auto* misuse = std::get_if<PrintAndExit>(&item)) return std::move(*misuse);
    auto* read = std::get_if<CommandArgs::Item>(&item);
    if (!read) break;
    if (read->option == "--to") {
      if (auto wrong = platform_misuse(kConvert, read->option, read->value)) return *wrong;
      to = std::move(read->value);
    } else if (read->option == "--output") {
      if (read->value.empty()) return command_misuse(kConvert, "the --output name is empty");
      output = std::move(read->value);
    } else if (file) {
      return command_misuse(kConvert, "one FILE at a time");
    } else if (read->value.empty()) {
      return command_misuse(kConvert, "the file name is empty");
    } else {
      file = std::move(read->value);
    }
  }
  if (!file) return command_misuse(kConvert, "no FILE to convert");
  if (!to) return command_misuse(kConvert, "--to is missing: " + platforms_joined(", ", " or "));
  return ConvertFile{std::move(*file), std::move(*to), std::move(output)};
}

// The command that the options name, before "--": --check or --convert, or
// the window's own arguments.
std::variant<std::monostate, std::string_view, PrintAndExit> command_of(
    std::span<const char* const> args) {
  std::optional<std::string_view> found;
  for (const std::string_view arg : args) {
    if (arg == "--") break;
    if (arg != kCheck && arg != kConvert) continue;
    if (found && *found != arg) {
      return misuse(std::string(kCheck) + " and " + std::string(kConvert) + " do not go together");
    }
    found = arg;
  }
  if (!found) return std::monostate{};
  return *found;
}

CommandLine read_window_arguments(std::span<const char* const> args,
                                  const std::filesystem::path& working_folder) {
  std::optional<std::filesystem::path> file;
  bool options_ended = false;
  for (const std::string_view arg : args) {
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && arg == "--help") {
      return help();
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

}  // namespace

CommandLine read_command_line(std::span<const char* const> args,
                              const std::filesystem::path& working_folder) {
  const auto command = command_of(args);
  if (const auto* wrong = std::get_if<PrintAndExit>(&command)) return *wrong;
  if (const auto* name = std::get_if<std::string_view>(&command)) {
    // A command's --help wins wherever it stands before "--".
    for (const std::string_view arg : args) {
      if (arg == "--") break;
      if (arg == "--help") return help();
    }
    return *name == kCheck ? read_check(args) : read_convert(args);
  }
  return read_window_arguments(args, working_folder);
}

}  // namespace host
