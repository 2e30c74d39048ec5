#pragma once

#include <string_view>

#include "icon.hpp"     // generated from icons/32x32.png
#include "product.hpp"  // generated from product.hpp.in
#include "shell/settings.hpp"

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
};

inline constexpr shell::Grant kGrants[] = {{
    .windows = kGrantedWindows,
    .local_pages_only = true,
    .permissions = kPermissions,
}};

inline constexpr shell::Settings kSettings{
    .product =
        {
            .name = product::kName,
            .version = product::kVersion,
            .identifier = product::kIdentifier,
        },
    .windows = kWindows,
    .bridge = true,
    .security = {},  // no content security policy, nothing served from disk
    .grants = kGrants,
    .icon = kIcon,
};

}  // namespace host
