/*
 * Starts the host on a harness and checks what comes up: its single window, the bridge as scripts
 * find it, the refusal of ungranted commands, the moment the menu hook runs and the packed page.
 * Every test goes through start_host, which gives null after a failed start and so must be checked
 * first. The window count needs no harness object, so the hook can read it while the start is
 * still under way.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app_settings.hpp"
#include "fixture_page.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "page_calls.hpp"
#include "startup.hpp"

namespace {

using shell::Json;
using test::error;
using test::invoke;
using test::ok;

// The host as it ships, on the fixture page unless told otherwise.
std::unique_ptr<test::Harness> start_host(shell::MenuHook hook = host::menu_hook,
                                          const shell::AssetSet& page = test::kFixturePage) {
  auto harness =
      test::Harness::start(host::make_app_builder(std::move(hook)), host::kSettings, page);
  EXPECT_TRUE(harness) << harness.error().message;
  return harness ? std::move(*harness) : nullptr;
}

std::size_t shown_windows() { return test::Harness::shown_windows(); }

TEST(Host, OpensOneFixedWindowWithTheProductTitle) {
  auto harness = start_host();
  ASSERT_TRUE(harness);
  const auto window = harness->window("main");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title, "Tunnelix Connect \u2014 Global Config Wizard");
  EXPECT_FALSE(window->resizable);
  EXPECT_EQ(shown_windows(), 1u);
  // The script measures the page's own area, so 960 by 735 excludes the window's frame.
  EXPECT_EQ(harness->run_script("main", "return [innerWidth, innerHeight, location.href];"),
            Json::array({960, 735, "gcw://app/index.html"}));
}

TEST(Host, ThePageFindsTheBridgeAndNoFacilityCommandIsGranted) {
  auto harness = start_host();
  ASSERT_TRUE(harness);
  EXPECT_EQ(harness->run_script("main", "return window.bridgeAtFirstScript;"),
            (Json{{"invoke", "function"}, {"dialog", "object"}}));
  // The page calls none of them, so none may be called.
  for (const char* command : {"app.name", "app.version", "dialog.message", "dialog.save"}) {
    // The expected text is the one for a missing grant, not the one for an unknown name.
    EXPECT_EQ(invoke(*harness, command, {{"text", "hello"}}),
              error(std::string("Command ") + command + " is not allowed in window main"));
  }
  EXPECT_TRUE(std::ranges::none_of(harness->panels(), [](const test::Panel& panel) {
    return panel.kind == test::Panel::Kind::message || panel.is_file_panel();
  }));
}

TEST(Host, TheMenuHookIsCalledOnceBeforeTheWindow) {
  int calls = 0;
  // The 99 cannot pass for the expected 0, so a hook that never ran would fail the check.
  std::size_t windows_at_call = 99;
  auto harness = start_host([&](const shell::AppHandle& app) {
    ++calls;
    windows_at_call = shown_windows();
    // The real hook still runs, so the start goes on as it does without the counting.
    return host::menu_hook(app);
  });
  ASSERT_TRUE(harness);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(windows_at_call, 0u);
  EXPECT_EQ(shown_windows(), 1u);
}

TEST(Host, ShowsThePackedUiPage) {
  auto harness = start_host(host::menu_hook, host::kPage);
  ASSERT_TRUE(harness);
  EXPECT_EQ(harness->run_script("main",
                                "return [location.href, typeof __HOST__.core.invoke,"
                                " typeof __HOST__.dialog];"),
            Json::array({"gcw://app/index.html", "function", "object"}));
}

}  // namespace
