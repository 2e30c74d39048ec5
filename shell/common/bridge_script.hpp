#pragma once

#include <string>
#include <string_view>

#include "shell/assets.hpp"
#include "shell/invocation.hpp"

// The page side of the script bridge. It posts each call, as the JSON text
// of {command, args}, to WebKit's script message handler of this name,
// window.webkit.messageHandlers.gcw, whose promise settles with the handler's
// reply: WebKitGTK and WKWebView offer the same.
namespace shell::detail {

inline constexpr std::string_view kBridgeHandler = "gcw";

// The shell's own page scripts, the files of shell/scripts/, packed at build
// time under "/<file>".
extern const AssetSet kShellScripts;

// The packed script `file` ("dialog.js") called with `values`: each file is
// a function expression, and its values reach it as the JSON text of its
// argument, never as part of its own text.
std::string shell_script(std::string_view file, const Json& values = Json::object());

// Publishes window.__HOST__ with core.invoke(command, args) on the
// application's pages: a promise of the command's JSON result that rejects
// with the command's error value. Arguments that cannot be written as JSON
// (a function, a symbol, a BigInt, a cycle) are refused at once, with a text
// that names their place.
const std::string& bridge_script();

// Freezes the prototype of script objects, when the settings ask for it.
const std::string& freeze_prototype_script();

}  // namespace shell::detail
