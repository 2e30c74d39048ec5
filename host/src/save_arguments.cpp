#include "save_arguments.hpp"

#include <utility>

namespace host {
namespace {

std::expected<std::string, std::string> read_text(std::string_view command,
                                                  const nlohmann::json& args, const char* key) {
  const std::string argument =
      "argument \"" + std::string(key) + "\" of command \"" + std::string(command) + "\"";
  const auto found = args.find(key);
  if (found == args.end()) return std::unexpected("missing " + argument);
  if (!found->is_string()) return std::unexpected("invalid " + argument + ": expected a string");
  return found->get<std::string>();
}

// The panel's name field takes a path as well as a name, so only the last
// component goes there: Return would otherwise save outside the folder that
// the panel shows. Either slash separates, as the page may come from any
// system.
std::string last_component(std::string_view name) {
  const auto slash = name.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

}  // namespace

std::expected<SaveArguments, std::string> read_save_arguments(std::string_view command,
                                                              const nlohmann::json& args) {
  if (!args.is_object()) {
    return std::unexpected("invalid arguments of command \"" + std::string(command) +
                           "\": expected an object");
  }
  auto content = read_text(command, args, "content");
  if (!content) return std::unexpected(std::move(content.error()));
  auto default_name = read_text(command, args, "defaultName");
  if (!default_name) return std::unexpected(std::move(default_name.error()));
  // On its way to the system a name ends at a NUL, which would cut it short
  // without a word.
  if (default_name->find('\0') != std::string::npos) {
    return std::unexpected("invalid argument \"defaultName\" of command \"" + std::string(command) +
                           "\": a file name cannot hold a NUL character");
  }
  return SaveArguments{std::move(*content), last_component(*default_name)};
}

}  // namespace host
