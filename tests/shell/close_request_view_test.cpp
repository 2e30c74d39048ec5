// The window's close request put to its page, in the fixture window: the
// page answers whether the window may close, and a page that cannot answer
// never keeps it open.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "harness.hpp"
#include "page_calls.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kPermissions[] = {"core:default", "window:default"};
constexpr shell::Grant kGrants[] = {test::fixture_grant(kPermissions)};
constexpr shell::Settings kSettings = test::fixture_settings(kGrants);

class CloseRequest : public testing::Test {
 protected:
  void SetUp() override { start(); }

  void start() {
    auto harness = test::Harness::start(shell::AppBuilder(), kSettings, test::kFixturePage);
    ASSERT_TRUE(harness) << harness.error().message;
    harness_ = std::move(*harness);
  }

  // Puts `handler` (a script function) in place as the page's listener.
  void listen(const std::string& handler) {
    ASSERT_TRUE(harness_->run_script("main",
                                     "window.asked = 0; __HOST__.window.on('close-request', () => {"
                                     " window.asked += 1; return (" +
                                         handler + ")(); });"));
  }

  bool open() const { return harness_->is_open("main"); }

  // Asks the window to close as its close button does; how long it took to
  // go, or none when it was still there after `wait`.
  std::optional<std::chrono::milliseconds> close_and_wait(std::chrono::milliseconds wait) {
    const auto asked = Clock::now();
    harness_->request_close("main");
    if (!harness_->run_until([&] { return !open(); }, wait)) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  }

  // How long a window whose page is busy for longer than the second it is
  // given takes to close, in a window started anew: that second, and
  // whatever the machine adds to it. A window closed at once goes sooner,
  // however loaded the machine. The page is free again after a while, so
  // that the window goes quickly at the end of the test.
  std::chrono::milliseconds hanging_page_close() {
    harness_.reset();
    start();
    listen("() => { const until = Date.now() + 4000; while (Date.now() < until) {} }");
    return close_and_wait(10s).value_or(10s);
  }

  std::unique_ptr<test::Harness> harness_;
};

TEST_F(CloseRequest, APageThatDoesNotListenIsClosedAtOnce) {
  const auto took = close_and_wait(5s);
  ASSERT_TRUE(took) << "still open";
  EXPECT_LT(*took, hanging_page_close());
}

TEST_F(CloseRequest, ThePageDecidesAndEachRequestIsPutToItAgain) {
  listen("() => false");
  EXPECT_EQ(close_and_wait(2s), std::nullopt);
  EXPECT_EQ(harness_->run_script("main", "return window.asked;"), Json(1));
  EXPECT_EQ(close_and_wait(1500ms), std::nullopt);
  EXPECT_EQ(harness_->run_script("main", "return window.asked;"), Json(2));

  listen("() => true");
  const auto took = close_and_wait(5s);
  ASSERT_TRUE(took) << "still open";
  EXPECT_LT(*took, hanging_page_close());
}

TEST_F(CloseRequest, APageThatKeptItsWindowClosesItWithoutBeingAskedAgain) {
  listen("() => false");
  EXPECT_EQ(close_and_wait(1500ms), std::nullopt);
  // Later, so that the script has answered before its window goes.
  ASSERT_TRUE(harness_->run_script("main", "setTimeout(() => __HOST__.window.close(), 200);"));
  EXPECT_TRUE(harness_->run_until([&] { return !open(); }, 5s));
}

// What the page does when asked, which is no answer.
struct Unanswered {
  const char* name;
  const char* handler;
};

class UnansweredCloseRequest : public CloseRequest,
                               public testing::WithParamInterface<Unanswered> {};

TEST_P(UnansweredCloseRequest, ClosesTheWindowAnyway) {
  listen(GetParam().handler);
  const auto took = close_and_wait(10s);
  ASSERT_TRUE(took) << "still open";
  std::printf("%s: closed after %lld ms\n", GetParam().name, static_cast<long long>(took->count()));
}

const Unanswered kUnanswered[] = {
    {"Throws", "() => { throw new Error('no'); }"},
    {"AnswersSomethingElse", "() => 'maybe'"},
};

INSTANTIATE_TEST_SUITE_P(Page, UnansweredCloseRequest, testing::ValuesIn(kUnanswered),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CloseRequest, AHangingPageIsGivenASecond) {
  listen("() => { for (;;) {} }");
  const auto took = close_and_wait(10s);
  ASSERT_TRUE(took) << "still open";
  EXPECT_GE(*took, 1s);
  std::printf("A hanging page: closed after %lld ms\n", static_cast<long long>(took->count()));
}

}  // namespace
