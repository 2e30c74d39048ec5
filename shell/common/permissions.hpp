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

// Which facility commands page script may call in which window, as the
// settings' grants give them.
class Permissions {
 public:
  // Resolves every permission identifier of `grants`: "core:default" stands for
  // the default sets of the shell's own facilities, "<facility>:default" for
  // one facility's default set and "<facility>:allow-<command>" for a single
  // command. An identifier that names nothing is an error.
  static Result<Permissions> resolve(std::span<const Grant> grants,
                                     std::span<const Facility* const> builtins,
                                     std::span<const Facility* const> facilities);

  // Whether the window labelled `window` may call "<facility>.<command>".
  bool allows(std::string_view window, std::string_view facility, std::string_view command) const;

 private:
  std::set<std::pair<std::string, std::string>> allowed_;  // window, command
};

}  // namespace shell::detail
