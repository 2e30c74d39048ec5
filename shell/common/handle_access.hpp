#pragma once

#include "shell/app_handle.hpp"

namespace shell::detail {

// For the shell's own facilities, which reach what lies behind a handle.
class HandleAccess {
 public:
  static AppServices& services(const AppHandle& app) { return *app.services_; }
};

}  // namespace shell::detail
