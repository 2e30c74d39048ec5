#include "gtk/compositing.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace shell::gtk {
namespace {

constexpr const char* kUserSetting = "WEBKIT_DISABLE_COMPOSITING_MODE";

}  // namespace

bool has_usable_render_node(const std::filesystem::path& devices) {
  std::error_code error;  // no folder, or one we may not read: no node
  for (const auto& entry : std::filesystem::directory_iterator(devices, error)) {
    if (!std::string_view(entry.path().filename().c_str()).starts_with("renderD")) continue;
    const int node = open(entry.path().c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (node >= 0) {
      close(node);
      return true;
    }
  }
  return false;
}

// Whether the views are composited through GL, by the kind of machine:
// - A GPU with a render node that we may open: WebKit's default. Compositing
//   is cheap there and draws everything, the panel's backdrop blur included.
// - No such node (a virtual machine, a remote desktop, a container): Mesa
//   would draw that GL on the CPU, so that the first start takes seconds with
//   the window blank, each keypress waits tens of milliseconds for its frame
//   and a blinking caret keeps a good part of a core busy. Drawn without
//   compositing the page costs a fraction of that and loses only the blur
//   behind the panel.
// - A render node that still ends in Mesa's software rasteriser
//   (LIBGL_ALWAYS_SOFTWARE, a GPU without a Mesa driver) is not told apart
//   and keeps compositing.
// WEBKIT_DISABLE_COMPOSITING_MODE=0 keeps compositing on any machine; any
// other value turns it off in WebKit itself.
bool draw_without_compositing(const std::filesystem::path& devices) {
  const char* user = std::getenv(kUserSetting);
  if (user && std::string_view(user) == "0") return false;
  return !has_usable_render_node(devices);
}

void prepare_compositing(const std::filesystem::path& devices) {
  // Told through its environment, WebKit also sets up no GL in any of its
  // processes, which the policy alone does not: that takes another 60 ms or
  // more (a seventh) off each start. A value that is there is the user's.
  if (!std::getenv(kUserSetting) && draw_without_compositing(devices)) {
    setenv(kUserSetting, "1", 0);
  }
}

void choose_compositing(WebKitSettings* settings, const std::filesystem::path& devices) {
  if (draw_without_compositing(devices)) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
}

}  // namespace shell::gtk
