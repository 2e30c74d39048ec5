#pragma once

#include <memory>

#include "shell/facility.hpp"
#include "shell/settings.hpp"

namespace shell::detail {

// The shell's own facility "app": the application's name and version for
// page script ("app.name", "app.version").
std::unique_ptr<Facility> make_app_info_facility(const ProductInfo& product);

}  // namespace shell::detail
