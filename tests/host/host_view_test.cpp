/*
 * Starts the host in a test harness and checks what its user and its page get at startup: the
 * window, the bridge that page script finds, the commands it is refused, and when the menu hook
 * runs. Each test starts a host of its own and looks at it from two sides, through the harness's
 * windows and panels and through script run in the window "main", whose value comes back as JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "host_harness.hpp"
#include "menu_hook.hpp"
#include "page.hpp"
#include "page_calls.hpp"

namespace {

using shell::Json;
using test::error;
using test::invoke;
using test::ok;

std::size_t shown_windows() { return test::Harness::shown_windows(); }

TEST(Host, OpensOneFixedWindowWithTheProductTitle) {
  auto harness = test::start_host<test::Harness>();
  ASSERT_TRUE(harness);
  const auto window = harness->window("main");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title, "Tunnelix Connect \u2014 Global Config Wizard");
  EXPECT_FALSE(window->resizable);
  EXPECT_EQ(shown_windows(), 1u);
  EXPECT_EQ(harness->run_script("main", "return [innerWidth, innerHeight, location.href];"),
            Json::array({960, 735, "gcw://app/index.html"}));
}

TEST(Host, ThePageFindsTheBridgeAndNoFacilityCommandIsGranted) {
  auto harness = test::start_host<test::Harness>();
  ASSERT_TRUE(harness);
  EXPECT_EQ(harness->run_script("main", "return window.bridgeAtFirstScript;"),
            (Json{{"invoke", "function"}, {"dialog", "object"}}));
  // The page calls none of them, so none may be called.
  for (const char* command : {"app.name", "app.version", "dialog.message", "dialog.save"}) {
    // The whole text is compared, so a command that ran and failed for another reason would not
    // pass.
    EXPECT_EQ(invoke(*harness, command, {{"text", "hello"}}),
              error(std::string("Command ") + command + " is not allowed in window main"));
  }
  EXPECT_TRUE(std::ranges::none_of(harness->panels(), [](const test::Panel& panel) {
    return panel.kind == test::Panel::Kind::message || panel.is_file_panel();
  }));
}

TEST(Host, TheMenuHookIsCalledOnceBeforeTheWindow) {
  int calls = 0;
  // A value that a start cannot leave by chance: if the hook never ran, 99 would stay and the
  // check for 0 would fail.
  std::size_t windows_at_call = 99;
  auto harness = test::start_host<test::Harness>({.menu_hook = [&](const shell::AppHandle& app) {
    ++calls;
    windows_at_call = shown_windows();
    return host::menu_hook(app);
  }});
  ASSERT_TRUE(harness);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(windows_at_call, 0u);
  EXPECT_EQ(shown_windows(), 1u);
}

TEST(Host, ShowsThePackedUiPage) {
  auto harness = test::start_host<test::Harness>({.page = &host::kPage});
  ASSERT_TRUE(harness);
  // typeof excuses just the last member: without __HOST__ or its core the script throws and there
  // is no array to compare.
  EXPECT_EQ(harness->run_script("main",
                                "return [location.href, typeof __HOST__.core.invoke,"
                                " typeof __HOST__.dialog];"),
            Json::array({"gcw://app/index.html", "function", "object"}));
}

}  // namespace
