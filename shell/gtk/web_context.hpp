#pragma once

#include <webkit2/webkit2.h>

#include "gtk/gobject_ptr.hpp"
#include "shell/assets.hpp"
#include "shell/settings.hpp"

namespace shell::gtk {

// The web context of the application's views: nothing persisted, web
// processes sandboxed, the packed page served under the application's scheme,
// and no way out to a network.
GObjectPtr<WebKitWebContext> make_web_context(const AssetSet& assets,
                                              const SecuritySettings& security);

}  // namespace shell::gtk
