#pragma once

#include <webkit2/webkit2.h>

#include "shell/assets.hpp"
#include "shell/settings.hpp"

namespace shell::gtk {

// Serves `assets` under the application's scheme in `context`. Both
// arguments must outlive the context.
void register_app_scheme(WebKitWebContext* context, const AssetSet& assets,
                         const SecuritySettings& security);

}  // namespace shell::gtk
