#pragma once

#include <string_view>

#include "shell/settings.hpp"
#include "window_icon.hpp"  // generated from icons/32x32.png

// The application's fixed configuration, compiled in. Everything not stated
// here keeps the shell's default.
namespace host {

inline constexpr shell::WindowSettings kWindows[] = {{
    .label = "main",
    .url = "index.html",
    .title = "Tunnelix Connect \u2014 Global Config Wizard",
    .width = 960,
    .height = 735,
    .center = true,
    .resizable = false,
    .maximizable = false,
    .minimizable = true,
    .closable = true,
}};

inline constexpr std::string_view kGrantedWindows[] = {"main"};

inline constexpr std::string_view kPermissions[] = {
    "core:default",
    "dialog:default",
    "dialog:allow-save",
    "window:default",
};

inline constexpr shell::Grant kGrants[] = {{
    .windows = kGrantedWindows,
    .local_pages_only = true,
    .permissions = kPermissions,
}};

inline constexpr shell::Settings kSettings{
    .product =
        {
            .name = "Tunnelix Global Config Wizard",
            .version = "0.1.0",
            .identifier = "net.tunnelix.GlobalConfigWizard",
            .package_name = "global-config-wizard",
        },
    .windows = kWindows,
    .bridge = true,
    .security = {},  // no content security policy, nothing served from disk
    .grants = kGrants,
    .default_window_icon = kWindowIcon,
};

}  // namespace host
