/*
 * Picks the window that a panel is attached to and words the error for a panel closed unanswered.
 */
#include "common/panel_host.hpp"

#include <algorithm>

namespace shell::detail {

std::optional<std::string> parent_window(const WindowLookup& windows,
                                         const std::optional<std::string>& label) {
  const auto open = windows.open_windows();
  const auto is_open = [&](std::string_view wanted) {
    return std::ranges::find(open, wanted) != open.end();
  };
  // A named window that is not open gives none; it does not fall back to "main".
  if (label) return is_open(*label) ? label : std::nullopt;
  if (is_open("main")) return "main";
  if (!open.empty()) return std::string(open.front());
  return std::nullopt;
}

Error panel_closed_unanswered() {
  return Error{"The application quit before the panel was answered"};
}

}  // namespace shell::detail
