#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

#include "shell/assets.hpp"
#include "shell/settings.hpp"

namespace shell::gtk {

// The percent-decoded form of a request path, or nothing when it is not valid
// percent-encoding or decodes to a NUL byte.
std::optional<std::string> decode_request_path(const char* path);

// Serves `assets` under the application's scheme in `context`. Both
// arguments must outlive the context.
void register_app_scheme(WebKitWebContext* context, const AssetSet& assets,
                         const SecuritySettings& security);

}  // namespace shell::gtk
