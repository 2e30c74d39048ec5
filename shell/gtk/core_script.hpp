#pragma once

#include <string_view>

namespace shell::gtk {

// The name under which the core script reaches the shell.
inline constexpr std::string_view kBridgeHandler = "gcw";

// Publishes window.__HOST__ with core.invoke(command, args): a promise of
// the command's JSON result that rejects with the command's error value.
extern const std::string_view kCoreScript;

// Freezes the prototype of script objects, when the settings ask for it.
extern const std::string_view kFreezePrototypeScript;

}  // namespace shell::gtk
