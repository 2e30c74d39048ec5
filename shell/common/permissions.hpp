#pragma once

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "shell/error.hpp"
#include "shell/facility.hpp"
#include "shell/settings.hpp"

namespace shell::detail {

// The grants' name for the host's own commands: "host:allow-save_config".
// No facility may take it.
inline constexpr std::string_view kHostCommandsName = "host";

// The commands that grants name under one name: a facility's, or the host's
// own under kHostCommandsName.
struct CommandSet {
  std::string_view name;
  std::span<const PageCommand> commands;
};

// Which commands page script may call in which window, as the settings'
// grants give them.
class Permissions {
 public:
  // Resolves every permission identifier of `grants`: "core:default" stands for
  // the default sets of the shell's own facilities, "<set>:default" for one
  // set's default commands and "<set>:allow-<command>" for a single command.
  // An identifier that names nothing is an error.
  static Result<Permissions> resolve(std::span<const Grant> grants,
                                     std::span<const CommandSet> builtins,
                                     std::span<const CommandSet> others);

  // Whether the window labelled `window` may call `command` of the set `set`.
  bool allows(std::string_view window, std::string_view set, std::string_view command) const;

 private:
  std::set<std::pair<std::string, std::string>> allowed_;  // window, "<set>.<command>"
};

}  // namespace shell::detail
