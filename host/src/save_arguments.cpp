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
  return SaveArguments{std::move(*content), std::move(*default_name)};
}

}  // namespace host
