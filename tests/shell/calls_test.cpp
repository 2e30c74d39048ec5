// Page calls and panel waits that need an application with windows but no
// real window: they run on the platform's harness and on the fake's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "fixture_commands.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;
using test::AppHarness;
using test::error;
using test::invoke;
using test::ok;

// Returns null when the application did not start, so each test asserts on the result before using
// it.
std::unique_ptr<AppHarness> start(shell::CommandHandler handler,
                                  const shell::Settings& settings = test::kFixtureSettings) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility())
      .command_handler(test::kFixtureCommands, std::move(handler));
  auto harness = AppHarness::start(std::move(builder), settings, test::kFixturePage);
  EXPECT_TRUE(harness) << harness.error().message;
  return harness ? std::move(*harness) : nullptr;
}

TEST(Bridge, AnUnknownCommandIsRejectedWithItsName) {
  auto harness = start(test::handle_fixture_call);
  ASSERT_TRUE(harness);
  EXPECT_EQ(invoke(*harness, "nope"), error("Command nope not found"));
  // The empty name stands between the two spaces of the message.
  EXPECT_EQ(invoke(*harness, ""), error("Command  not found"));
  // The prefix of a registered facility makes no difference: the text is the same as for a wholly
  // unknown name.
  EXPECT_EQ(invoke(*harness, "dialog.nope"), error("Command dialog.nope not found"));
}

TEST(Bridge, ACallThatIsHandledButNeverAnsweredIsRejected) {
  auto harness = start(test::handle_fixture_call);
  ASSERT_TRUE(harness);
  EXPECT_EQ(invoke(*harness, "ignore"), error("Command ignore ended without an answer"));
}

TEST(Bridge, CommandsFollowTheGrants) {
  auto granted = start(test::handle_fixture_call);
  ASSERT_TRUE(granted);
  EXPECT_EQ(invoke(*granted, "app.version"), ok("1.2.3"));
  EXPECT_EQ(invoke(*granted, "app.name"), ok("Shell Fixture"));
  // Ends the first application before the second one starts, so the two do not run side by side.
  granted.reset();

  auto refused = start(test::handle_fixture_call, test::kFixtureWithoutGrants);
  ASSERT_TRUE(refused);
  EXPECT_EQ(invoke(*refused, "app.version"),
            error("Command app.version is not allowed in window main"));
  EXPECT_EQ(invoke(*refused, "dialog.message", {{"text", "hi"}}),
            error("Command dialog.message is not allowed in window main"));
  // The host's own commands too.
  EXPECT_EQ(invoke(*refused, "echo", {{"a", 1}}),
            error("Command echo is not allowed in window main"));
}

// The save and the open panel, as a worker asks for them.
struct PanelKind {
  const char* name;  // as the panel's texts name it: "The save panel …"
  test::FileAnswer (*ask)(shell::DialogFacility&, const Json& args);
};

// Lets GoogleTest print the parameter by its name instead of as raw bytes.
void PrintTo(const PanelKind& kind, std::ostream* os) { *os << kind.name; }

const PanelKind kPanelKinds[] = {{"save", test::ask_save}, {"open", test::ask_open}};

class PanelWait : public testing::TestWithParam<PanelKind> {
 protected:
  void SetUp() override {
    harness_ = start(nullptr);
    ASSERT_TRUE(harness_);
    dialog_ = harness_->handle().facility<shell::DialogFacility>();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use dialog_
    // without a check.
    ASSERT_TRUE(dialog_);
  }

  std::unique_ptr<AppHarness> harness_;
  // Not owned: the facility was handed to the application behind harness_.
  shell::DialogFacility* dialog_ = nullptr;
};

TEST_P(PanelWait, TheMainThreadCannotWaitForThePanel) {
  // Called on the test's own thread, which is the main thread here. Waiting would block the very
  // loop that has to show the panel, so an error must come back at once.
  const auto location = GetParam().ask(*dialog_, Json::object());
  ASSERT_FALSE(location);
  EXPECT_EQ(location.error().message, "The " + std::string(GetParam().name) +
                                          " panel cannot be waited for on the main thread");
  EXPECT_FALSE(harness_->has_file_panel(true));
}

// The worker's request and the quit race: a quit that comes first refuses the
// worker before its panel is queued, which is a round lost, not a fault. The
// rounds go on, each in a fresh application, until one queues the panel.
TEST_P(PanelWait, APanelStillQueuedWhenTheApplicationQuitsIsNeverShown) {
  const std::string refused_first = "The application is quitting";
  std::optional<test::FileAnswer> answer;
  for (int round = 0; round < 100; ++round) {
    if (round > 0) SetUp();
    std::atomic<bool> asking = false;
    answer.reset();
    std::thread worker([&] {
      asking = true;
      answer = GetParam().ask(*dialog_, Json::object());
    });
    // The main loop is not turned, so the panel's work stays queued.
    while (!asking) std::this_thread::yield();
    harness_->finish();
    worker.join();
    ASSERT_TRUE(answer && !*answer);
    EXPECT_FALSE(harness_->has_file_panel(false));
    if (answer->error().message != refused_first) break;
  }
  EXPECT_EQ(answer->error().message, "The application quit before the " +
                                         std::string(GetParam().name) + " panel was answered");
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelWait, testing::ValuesIn(kPanelKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
