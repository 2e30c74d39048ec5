/*
 * Hands small, hand-built settings and the packed fixture pages to check_settings and compares the
 * outcome as text. The helpers supply a valid product and turn success into the word "accepted",
 * so one string comparison covers both outcomes and a failing test prints the actual message. The
 * refusal cases each spoil one thing in otherwise acceptable settings, so the expected message can
 * be traced to that one thing.
 */
#include <gtest/gtest.h>

#include "common/settings_check.hpp"
#include "fixture_page.hpp"

namespace {

using shell::Grant;
using shell::Settings;
using shell::WindowSettings;

constexpr shell::ProductInfo kProduct{.identifier = "net.tunnelix.SettingsCheck"};
constexpr std::string_view kMain[] = {"main"};
constexpr std::string_view kElsewhere[] = {"elsewhere"};

shell::Result<void> check(std::span<const WindowSettings> windows,
                          std::span<const Grant> grants = {},
                          shell::SecuritySettings security = {}) {
  return shell::detail::check_settings(
      Settings{.product = kProduct, .windows = windows, .security = security, .grants = grants},
      test::kFixturePage);
}

std::string problem(const shell::Result<void>& checked) {
  return checked ? "accepted" : checked.error().message;
}

TEST(SettingsCheck, AcceptsWhatTheShellCanHonour) {
  // The two addresses differ in form: a bare file name, and a path with a leading slash that goes
  // down two folders to something other than HTML. Both must be found among the fixture pages.
  const WindowSettings windows[] = {{.label = "main", .url = "index.html"},
                                    {.label = "second", .url = "/deep/er/nested.txt"}};
  // Names a known window but lists no permissions, which is allowed.
  const Grant grants[] = {{.windows = kMain}};
  EXPECT_EQ(problem(check(windows, grants)), "accepted");
}

TEST(SettingsCheck, RefusesWhatItCannot) {
  struct Case {
    WindowSettings window;
    const char* problem;
  };
  // "//example.com/index.html" starts with a slash like a packed path, yet in a URL it names a
  // host, so it counts as foreign. "missing.html" comes back as "/missing.html" in the message:
  // the path gets its leading slash before it is reported.
  const Case cases[] = {
      {{.label = "", .url = "index.html"}, "A window has no label"},
      {{.label = "main", .url = "https://example.com/"},
       "The window \"main\" may show only the application's own pages"},
      {{.label = "main", .url = "//example.com/index.html"},
       "The window \"main\" may show only the application's own pages"},
      {{.label = "main", .url = "missing.html"},
       "The window \"main\" shows /missing.html, which is not packed"},
      {{.label = "main", .url = "index.html", .width = 0}, "The window \"main\" has no size"},
  };
  for (const auto& [window, expected] : cases) {
    // Views the one window in place in the table, as a list of length 1.
    EXPECT_EQ(problem(check(std::span(&window, 1))), expected);
  }

  const WindowSettings main[] = {{.label = "main", .url = "index.html"}};
  const WindowSettings twice[] = {main[0], main[0]};
  EXPECT_EQ(problem(check(twice)), "The window \"main\" is listed twice");
  const Grant unknown_window[] = {{.windows = kElsewhere}};
  EXPECT_EQ(problem(check(main, unknown_window)), "A grant names the unknown window \"elsewhere\"");
}

TEST(SettingsCheck, RefusesAnIconWhosePixelsDoNotFillIt) {
  const WindowSettings main[] = {{.label = "main", .url = "index.html"}};
  // Eight bytes are exactly two pixels of four bytes: 2 x 1 fits, 2 x 2 would need 16, and seven
  // bytes are one short of 2 x 1. For -2 x -1 the product is again 2 and the byte count matches,
  // so the signs alone must cause the refusal. An image with neither pixels nor size passes, but 1
  // x 1 without pixels does not.
  const std::uint8_t pixels[8] = {};
  const auto checked = [&](shell::Image icon) {
    return problem(shell::detail::check_settings(
        Settings{.product = kProduct, .windows = main, .icon = icon}, test::kFixturePage));
  };
  EXPECT_EQ(checked({}), "accepted");
  EXPECT_EQ(checked({pixels, 2, 1}), "accepted");
  EXPECT_EQ(checked({pixels, 2, 2}), "The application icon's pixels do not fill 2 x 2");
  EXPECT_EQ(checked({std::span(pixels, 7), 2, 1}),
            "The application icon's pixels do not fill 2 x 1");
  EXPECT_EQ(checked({{}, 1, 1}), "The application icon's pixels do not fill 1 x 1");
  EXPECT_EQ(checked({pixels, -2, -1}), "The application icon's pixels do not fill -2 x -1");
}

TEST(SettingsCheck, TakesAnIdentifierThatEveryPlatformTakes) {
  const WindowSettings main[] = {{.label = "main", .url = "index.html"}};
  const auto checked = [&](std::string_view identifier) {
    return problem(shell::detail::check_settings(
        Settings{.product = {.identifier = identifier}, .windows = main}, test::kFixturePage));
  };
  // Two parts of one letter each are enough; hyphens, capitals and digits after a part's first
  // letter are fine.
  for (const char* good :
       {"net.tunnelix.GlobalConfigWizard", "a.b", "org.example.my-app", "x1.y2.Z3"}) {
    EXPECT_EQ(checked(good), "accepted") << good;
  }
  // Underscores are GLib's only; Apple's bundle identifiers refuse them.
  for (const char* bad :
       {"", "single", "net..tunnelix", ".net.tunnelix", "net.tunnelix.", "net.3d.app",
        "net.tunnelix.my_app", "net.tunnelix.W\xC3\xBCr", "net tunnelix.app"}) {
    EXPECT_EQ(checked(bad), "\"" + std::string(bad) + "\" is not a valid application identifier")
        << bad;
  }
  // 2 + 254 makes 256 characters, all of an allowed kind in two well-formed parts, so length is
  // the only ground left for refusal.
  const std::string too_long = "a." + std::string(254, 'b');
  EXPECT_EQ(checked(too_long), "\"" + too_long + "\" is not a valid application identifier");
}

}  // namespace
