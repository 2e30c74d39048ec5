/*
 * Compile-time settings for a fixture application with a single window, in two variants that
 * differ only in whether they carry grants. Each constant is built from the ones above it, so
 * their order has to stay.
 */
#pragma once

#include "shell/settings.hpp"

// Settings of the fixture application that the view tests start on the
// fixture page.
namespace test {

inline constexpr shell::WindowSettings kFixtureWindows[] = {{
    .label = "main",
    .url = "index.html",
    .title = "Fixture window",
    .width = 960,
    .height = 735,
    .center = true,
    .resizable = false,
    .maximizable = false,
}};

// The same text as the label in kFixtureWindows; a rename has to change both.
inline constexpr std::string_view kFixtureGrantedWindows[] = {"main"};
inline constexpr std::string_view kFixturePermissions[] = {"core:default", "dialog:default",
                                                           "host:default"};
inline constexpr shell::Grant kFixtureGrants[] = {
    {.windows = kFixtureGrantedWindows, .permissions = kFixturePermissions}};

inline constexpr shell::ProductInfo kFixtureProduct = {
    .name = "Shell Fixture",
    .version = "1.2.3",
    .identifier = "net.tunnelix.ShellFixture",
};

inline constexpr shell::Settings kFixtureSettings{
    .product = kFixtureProduct,
    .windows = kFixtureWindows,
    .bridge = true,
    .grants = kFixtureGrants,
};

// Leaves `.grants` at its default and keeps the bridge on, so a test can compare the two variants.
inline constexpr shell::Settings kFixtureWithoutGrants{
    .product = kFixtureProduct,
    .windows = kFixtureWindows,
    .bridge = true,
};

}  // namespace test
