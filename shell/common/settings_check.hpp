#pragma once

#include "shell/assets.hpp"
#include "shell/error.hpp"
#include "shell/settings.hpp"

namespace shell::detail {

// Refuses settings that this shell cannot honour, so that a setting never
// silently means nothing.
Result<void> check_settings(const Settings& settings, const AssetSet& assets);

}  // namespace shell::detail
