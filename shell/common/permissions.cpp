#include "common/permissions.hpp"

#include <algorithm>
#include <vector>

namespace shell::detail {
namespace {

// The grants' name for the default sets of the shell's own facilities.
constexpr std::string_view kBuiltinDefaults = "core:default";

std::string qualified(std::string_view facility, std::string_view command) {
  return std::string(facility) + "." + std::string(command);
}

void add_default_set(const Facility& facility, std::vector<std::string>& commands) {
  for (const auto& command : facility.page_commands()) {
    if (command.in_default_set) commands.push_back(qualified(facility.name(), command.name));
  }
}

Result<std::vector<std::string>> commands_of(std::string_view permission,
                                             std::span<const Facility* const> builtins,
                                             std::span<const Facility* const> facilities) {
  std::vector<std::string> commands;
  if (permission == kBuiltinDefaults) {
    for (const auto* facility : builtins) add_default_set(*facility, commands);
    return commands;
  }
  const auto colon = permission.find(':');
  const auto facility_name = permission.substr(0, colon);
  const auto rest =
      colon == std::string_view::npos ? std::string_view{} : permission.substr(colon + 1);
  const Facility* facility = nullptr;
  for (auto list : {builtins, facilities}) {
    const auto found = std::ranges::find(list, facility_name, &Facility::name);
    if (found != list.end()) facility = *found;
  }
  if (facility && rest == "default") {
    add_default_set(*facility, commands);
    return commands;
  }
  if (facility && rest.starts_with("allow-")) {
    const auto command = rest.substr(6);
    if (std::ranges::find(facility->page_commands(), command, &PageCommand::name) !=
        facility->page_commands().end()) {
      commands.push_back(qualified(facility_name, command));
      return commands;
    }
  }
  return std::unexpected(Error{"The permission " + std::string(permission) + " names nothing"});
}

}  // namespace

Result<Permissions> Permissions::resolve(std::span<const Grant> grants,
                                         std::span<const Facility* const> builtins,
                                         std::span<const Facility* const> facilities) {
  Permissions permissions;
  for (const auto& grant : grants) {
    for (const auto permission : grant.permissions) {
      auto commands = commands_of(permission, builtins, facilities);
      if (!commands) return std::unexpected(commands.error());
      for (const auto window : grant.windows) {
        for (auto& command : *commands) permissions.allowed_.emplace(window, command);
      }
    }
  }
  return permissions;
}

bool Permissions::allows(std::string_view window, std::string_view facility,
                         std::string_view command) const {
  return allowed_.contains(std::pair{std::string(window), qualified(facility, command)});
}

}  // namespace shell::detail
