/*
 * Turns the settings' grants into a flat set of window and command pairs, so that a later check is
 * a single lookup. resolve() expands each permission through commands_of() and pairs the result
 * with each window of its grant; allows() builds the same "<set>.<command>" text to look it up.
 * Both must go through qualified(), or nothing would match.
 */
#include "common/permissions.hpp"

#include <algorithm>
#include <vector>

namespace shell::detail {
namespace {

// The grants' name for the default sets of the shell's own facilities.
constexpr std::string_view kBuiltinDefaults = "core:default";

std::string qualified(std::string_view set, std::string_view command) {
  return std::string(set) + "." + std::string(command);
}

void add_default_set(const CommandSet& set, std::vector<std::string>& commands) {
  for (const auto& command : set.commands) {
    if (command.in_default_set) commands.push_back(qualified(set.name, command.name));
  }
}

Result<std::vector<std::string>> commands_of(std::string_view permission,
                                             std::span<const CommandSet> builtins,
                                             std::span<const CommandSet> others) {
  std::vector<std::string> commands;
  if (permission == kBuiltinDefaults) {
    for (const auto& set : builtins) add_default_set(set, commands);
    return commands;
  }
  // Without a colon the whole text becomes the set's name and `rest` stays empty, which matches
  // neither form below and ends in the error.
  const auto colon = permission.find(':');
  const auto set_name = permission.substr(0, colon);
  const auto rest =
      colon == std::string_view::npos ? std::string_view{} : permission.substr(colon + 1);
  // `others` is searched last, so its set wins if both lists hold the name.
  const CommandSet* set = nullptr;
  for (auto list : {builtins, others}) {
    const auto found = std::ranges::find(list, set_name, &CommandSet::name);
    if (found != list.end()) set = &*found;
  }
  if (set && rest == "default") {
    add_default_set(*set, commands);
    return commands;
  }
  // A command outside the default set can be granted this way too. "host:allow-save_config" yields
  // "host.save_config" if the set "host" has that command.
  if (set && rest.starts_with("allow-")) {
    const auto command = rest.substr(6);
    if (std::ranges::find(set->commands, command, &PageCommand::name) != set->commands.end()) {
      commands.push_back(qualified(set_name, command));
      return commands;
    }
  }
  return std::unexpected(Error{"The permission " + std::string(permission) + " names nothing"});
}

}  // namespace

Result<Permissions> Permissions::resolve(std::span<const Grant> grants,
                                         std::span<const CommandSet> builtins,
                                         std::span<const CommandSet> others) {
  Permissions permissions;
  for (const auto& grant : grants) {
    for (const auto permission : grant.permissions) {
      auto commands = commands_of(permission, builtins, others);
      // One bad identifier fails the whole resolution, even in a grant that lists no windows.
      if (!commands) return std::unexpected(commands.error());
      for (const auto window : grant.windows) {
        for (auto& command : *commands) permissions.allowed_.emplace(window, command);
      }
    }
  }
  return permissions;
}

// Window labels are compared whole, without patterns; a pair that was not granted is refused.
bool Permissions::allows(std::string_view window, std::string_view set,
                         std::string_view command) const {
  return allowed_.contains(std::pair{std::string(window), qualified(set, command)});
}

}  // namespace shell::detail
