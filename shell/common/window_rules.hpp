#pragma once

#include "shell/settings.hpp"

namespace shell::detail {

// A window that cannot be resized cannot be maximized either, whatever its
// settings say.
inline bool can_maximize(const WindowSettings& window) {
  return window.maximizable && window.resizable;
}

}  // namespace shell::detail
