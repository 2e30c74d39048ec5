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

// Only what the page calls: the host's own commands (saving, opening, the
// document given at start: every one of its table), the answers kept for a
// restart, the program's own questions, and closing its window once the
// administrator agreed.
inline constexpr std::string_view kPermissions[] = {
    "host:default",
    "recovery:default",
    "dialog:allow-ask",
    "window:allow-close",
};

inline constexpr shell::Grant kGrants[] = {{
    .windows = kGrantedWindows,
    .permissions = kPermissions,
}};

inline constexpr shell::Settings kSettings{
    .product =
        {
            .name = product::kName,
            .version = product::kVersion,
            .identifier = product::kIdentifier,
            .program = product::kProgram,
        },
    .windows = kWindows,
    .bridge = true,
    .security = {},  // no content security policy
    .grants = kGrants,
    .icon = kIcon,
};

}  // namespace host
