#pragma once

#include <string_view>

// The page side of the script bridge. It posts each call, as the JSON text
// of {command, args}, to WebKit's script message handler of this name,
// window.webkit.messageHandlers.gcw, whose promise settles with the handler's
// reply: WebKitGTK and WKWebView offer the same.
namespace shell::detail {

inline constexpr std::string_view kBridgeHandler = "gcw";

// Publishes window.__HOST__ with core.invoke(command, args): a promise of
// the command's JSON result that rejects with the command's error value.
// Arguments that cannot be written as JSON (a function, a symbol, a BigInt,
// a cycle) are refused at once, with a text that names their place.
extern const std::string_view kBridgeScript;

// Freezes the prototype of script objects, when the settings ask for it.
extern const std::string_view kFreezePrototypeScript;

}  // namespace shell::detail
