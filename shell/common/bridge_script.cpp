#include "common/bridge_script.hpp"

#include <stdexcept>

#include "common/app_url.hpp"

namespace shell::detail {

std::string shell_script(std::string_view file, const Json& values) {
  const auto text = kShellScripts.get("/" + std::string(file));
  // The files are fixed at build time: one missing is a fault of the build.
  if (!text) throw std::logic_error("The shell's script " + std::string(file) + " is not packed");
  return std::string(text->begin(), text->end()) + "(" + values.dump() + ");\n";
}

const std::string& bridge_script() {
  static const std::string script =
      shell_script("bridge.js", {{"protocol", std::string(kAppScheme) + ":"},
                                 {"host", kAppHost},
                                 {"handler", kBridgeHandler}});
  return script;
}

const std::string& freeze_prototype_script() {
  static const std::string script = shell_script("freeze-prototype.js");
  return script;
}

}  // namespace shell::detail
