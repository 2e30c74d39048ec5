/*
 * Starts whole applications through the harness and checks what a window shows and when the menu
 * hook runs. Harness::start returns either a running application or the error that stopped the
 * build, so the failure tests read the message and then count the windows. The hooks are set on
 * the builder before it is moved into start().
 */
#include <gtest/gtest.h>

#include <thread>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using shell::Json;

TEST(Window, ShowsThePageInAFixedArea) {
  auto harness =
      test::Harness::start(shell::AppBuilder(), test::kFixtureWithoutGrants, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  auto& h = **harness;
  const auto window = h.window("main");
  ASSERT_TRUE(window);
  EXPECT_EQ(window->title, "Fixture window");
  EXPECT_FALSE(window->resizable);
  EXPECT_TRUE(window->shown);
  // innerWidth and innerHeight measure the page's area without the window frame, so 960 x 735 is
  // the size of the content. The address shows how "index.html" from the settings becomes a full
  // URL.
  EXPECT_EQ(h.run_script("main", "return [window.innerWidth, window.innerHeight, location.href];"),
            Json::array({960, 735, "gcw://app/index.html"}));
  EXPECT_EQ(window->width, 960);
  EXPECT_EQ(window->height, 735);
}

std::size_t shown_windows() { return test::Harness::shown_windows(); }

TEST(Window, TheMenuHookRunsOnceOnTheMainThreadBeforeAnyWindow) {
  struct Call {
    std::thread::id thread;
    std::size_t windows;
  };
  // Declared before the builder and the harness, so it outlives the hook that refers to it.
  std::vector<Call> calls;
  shell::AppBuilder builder;
  builder.menu_hook([&](const shell::AppHandle&) {
    // Records the state at the moment of the call; once start() has returned, the window is open
    // and the count would tell nothing about the order.
    calls.push_back({std::this_thread::get_id(), shown_windows()});
    return shell::Result<shell::menu::Menu>(shell::menu::Menu{});
  });
  auto harness =
      test::Harness::start(std::move(builder), test::kFixtureWithoutGrants, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  // Must stop the test on failure, since the next lines read calls[0].
  ASSERT_EQ(calls.size(), 1u);
  // start() runs on the test's own thread, which therefore has to be the main thread.
  EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(calls[0].windows, 0u);
  EXPECT_TRUE((*harness)->is_open("main"));
}

TEST(Window, AFailingMenuHookFailsTheBuildAndOpensNothing) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility()).menu_hook([](const shell::AppHandle&) {
    return shell::Result<shell::menu::Menu>(std::unexpected(shell::Error{"no Edit menu today"}));
  });
  auto harness =
      test::Harness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  ASSERT_FALSE(harness);
  // The hook's own text is kept and follows a prefix that says which step failed.
  EXPECT_EQ(harness.error().message, "the application menu could not be made: no Edit menu today");
  EXPECT_EQ(shown_windows(), 0u);
}

TEST(Window, AMenuThatCannotBeShownFailsTheBuildAndOpensNothing) {
  shell::AppBuilder builder;
  builder.menu_hook([](const shell::AppHandle&) {
    // Here the hook itself succeeds; the empty submenu title is refused afterwards, and the error
    // carries the same prefix as a failing hook.
    return shell::Result<shell::menu::Menu>(
        shell::menu::Menu{{{"", {shell::menu::Item{shell::menu::Standard::quit}}}}});
  });
  auto harness =
      test::Harness::start(std::move(builder), test::kFixtureWithoutGrants, test::kFixturePage);
  ASSERT_FALSE(harness);
  EXPECT_EQ(harness.error().message,
            "the application menu could not be made: a submenu needs a title");
  EXPECT_EQ(shown_windows(), 0u);
}

}  // namespace
