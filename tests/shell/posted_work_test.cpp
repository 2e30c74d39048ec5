// Work posted to the main thread, as every platform must run it: all that was
// posted before the application closed runs, once; what is posted later is
// let go unrun, whichever thread posts it.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "common/handle_access.hpp"
#include "common/panel_host.hpp"
#include "fixture_commands.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "harness.hpp"
#include "shell/dialog.hpp"

namespace {

TEST(PostedWork, RunsUntilTheApplicationClosesAndNeverAfter) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility())
      .command_handler(test::kFixtureCommands, test::handle_fixture_call);
  auto started =
      test::AppHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  ASSERT_TRUE(started) << started.error().message;
  auto& harness = **started;
  auto& host = *shell::detail::HandleAccess::services(harness.handle()).panel_host();

  int ran = 0;
  host.post_to_main_thread([&] { ++ran; });
  ASSERT_TRUE(harness.run_until([&] { return ran == 1; }));
  // Still queued when the application closes: closing runs it.
  std::thread([&] { host.post_to_main_thread([&] { ++ran; }); }).join();
  harness.finish();
  EXPECT_EQ(ran, 2);

  for (const bool from_worker : {false, true}) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    const auto post = [&] { host.post_to_main_thread([held = std::move(held), &ran] { ++ran; }); };
    if (from_worker) {
      std::thread(post).join();
    } else {
      post();
    }
    EXPECT_TRUE(watch.expired()) << "work posted after closing is let go at once; from a worker: "
                                 << from_worker;
  }
  EXPECT_EQ(ran, 2);
}

}  // namespace
