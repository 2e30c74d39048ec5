#pragma once

#include <span>
#include <string_view>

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

inline constexpr std::string_view kFixtureGrantedWindows[] = {"main"};

// The grant of `permissions` to the fixture window.
constexpr shell::Grant fixture_grant(std::span<const std::string_view> permissions) {
  return {.windows = kFixtureGrantedWindows, .permissions = permissions};
}

inline constexpr std::string_view kFixturePermissions[] = {"core:default", "dialog:default",
                                                           "host:default"};
inline constexpr shell::Grant kFixtureGrants[] = {fixture_grant(kFixturePermissions)};

inline constexpr shell::ProductInfo kFixtureProduct = {
    .name = "Shell Fixture",
    .version = "1.2.3",
    .identifier = "net.tunnelix.ShellFixture",
};

// The fixture application with the bridge and `grants`, which must be
// constants as the settings keep no copy.
constexpr shell::Settings fixture_settings(std::span<const shell::Grant> grants) {
  return {
      .product = kFixtureProduct,
      .windows = kFixtureWindows,
      .bridge = true,
      .grants = grants,
  };
}

inline constexpr shell::Settings kFixtureSettings = fixture_settings(kFixtureGrants);
inline constexpr shell::Settings kFixtureWithoutGrants = fixture_settings({});

}  // namespace test
