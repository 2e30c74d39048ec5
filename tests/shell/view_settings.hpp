/*
 * Two constant Settings share one product and one window, with the bridge on, and differ only in
 * their grants. All parts are namespace-scope constants, so the arrays that the settings refer to
 * last as long as the program.
 */
#pragma once

#include "shell/settings.hpp"

// Settings of the fixture application that the view tests start.
namespace view_test {

// Neither resizable nor maximizable, so the user cannot change the 960 x 735 area.
inline constexpr shell::WindowSettings kWindows[] = {{
    .label = "main",
    .url = "index.html",
    .title = "Fixture window",
    .width = 960,
    .height = 735,
    .center = true,
    .resizable = false,
    .maximizable = false,
}};

inline constexpr std::string_view kMain[] = {"main"};
inline constexpr std::string_view kPermissions[] = {"core:default", "dialog:default"};
inline constexpr shell::Grant kGrants[] = {{.windows = kMain, .permissions = kPermissions}};

inline constexpr shell::ProductInfo kProduct = {
    .name = "Shell Fixture",
    .version = "1.2.3",
    .identifier = "net.tunnelix.ShellFixture",
    .package_name = "shell-fixture",
};

inline constexpr shell::Settings kSettings{
    .product = kProduct,
    .windows = kWindows,
    .bridge = true,
    .grants = kGrants,
};

// Leaves the grants at their default while the bridge stays on.
inline constexpr shell::Settings kNoGrants{
    .product = kProduct,
    .windows = kWindows,
    .bridge = true,
};

}  // namespace view_test
