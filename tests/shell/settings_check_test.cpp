#include <gtest/gtest.h>

#include "common/settings_check.hpp"
#include "fixture_page.hpp"

namespace {

using shell::Grant;
using shell::Settings;
using shell::WindowSettings;

constexpr std::string_view kMain[] = {"main"};
constexpr std::string_view kElsewhere[] = {"elsewhere"};

shell::Result<void> check(std::span<const WindowSettings> windows,
                          std::span<const Grant> grants = {},
                          shell::SecuritySettings security = {}) {
  return shell::detail::check_settings(
      Settings{.windows = windows, .security = security, .grants = grants}, test::kFixturePage);
}

std::string problem(const shell::Result<void>& checked) {
  return checked ? "accepted" : checked.error().message;
}

TEST(SettingsCheck, AcceptsWhatTheShellCanHonour) {
  const WindowSettings windows[] = {{.label = "main", .url = "index.html"},
                                    {.label = "second", .url = "/deep/er/nested.txt"}};
  const Grant grants[] = {{.windows = kMain}};
  EXPECT_EQ(problem(check(windows, grants)), "accepted");
}

TEST(SettingsCheck, RefusesWhatItCannot) {
  struct Case {
    WindowSettings window;
    const char* problem;
  };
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
    EXPECT_EQ(problem(check(std::span(&window, 1))), expected);
  }

  const WindowSettings main[] = {{.label = "main", .url = "index.html"}};
  const WindowSettings twice[] = {main[0], main[0]};
  EXPECT_EQ(problem(check(twice)), "The window \"main\" is listed twice");
  const Grant unknown_window[] = {{.windows = kElsewhere}};
  EXPECT_EQ(problem(check(main, unknown_window)), "A grant names the unknown window \"elsewhere\"");
  const Grant remote[] = {{.windows = kMain, .local_pages_only = false}};
  EXPECT_EQ(problem(check(main, remote)), "Grants for remote pages are not supported");
  EXPECT_EQ(problem(check(main, {}, {.serve_local_files = true})),
            "Serving local files to page script is not supported");
}

TEST(SettingsCheck, RefusesAnIconWhosePixelsDoNotFillIt) {
  const WindowSettings main[] = {{.label = "main", .url = "index.html"}};
  const std::uint8_t pixels[8] = {};
  const auto checked = [&](shell::Image icon) {
    return problem(
        shell::detail::check_settings(Settings{.windows = main, .icon = icon}, test::kFixturePage));
  };
  EXPECT_EQ(checked({}), "accepted");
  EXPECT_EQ(checked({pixels, 2, 1}), "accepted");
  EXPECT_EQ(checked({pixels, 2, 2}), "The application icon's pixels do not fill 2 x 2");
  EXPECT_EQ(checked({std::span(pixels, 7), 2, 1}),
            "The application icon's pixels do not fill 2 x 1");
  EXPECT_EQ(checked({{}, 1, 1}), "The application icon's pixels do not fill 1 x 1");
  EXPECT_EQ(checked({pixels, -2, -1}), "The application icon's pixels do not fill -2 x -1");
}

}  // namespace
