/*
 * Checks how PageRecovery keeps a window's answers and hands them back to a page that is loaded
 * again after it ended. The order of calls matters: keep, then page_ended, then take_restored,
 * which yields null before an end and again once the answers are taken. Time comes from a clock
 * the fixture controls, so no test has to wait.
 */
#include "common/page_recovery.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using shell::Json;
using shell::detail::PageRecovery;

class PageRecoveryTest : public testing::Test {
 protected:
  // The clock reads now_ at each call, so adding to now_ moves time on for recovery_ at once.
  PageRecovery recovery_{[this] { return now_; }};
  std::chrono::steady_clock::time_point now_{};
};

TEST_F(PageRecoveryTest, APageLoadedAgainAfterItEndedGetsTheLastAnswersOnce) {
  const Json first = {{"step", 1}};
  const Json last = {{"step", 3}, {"answers", {{"url", "vpn.example.com"}}}};
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "nothing kept yet";
  ASSERT_TRUE(recovery_.keep("main", first));
  ASSERT_TRUE(recovery_.keep("main", last));
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "a first load restores nothing";

  EXPECT_TRUE(recovery_.page_ended("main").reload);
  // Asking for another window neither returns nor uses up what is kept for "main".
  EXPECT_EQ(recovery_.take_restored("other"), nullptr);
  EXPECT_EQ(recovery_.take_restored("main"), last);
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "a later load of the page";
}

TEST_F(PageRecoveryTest, APageThatEndsAgainWithinTenSecondsIsNotReloaded) {
  ASSERT_TRUE(recovery_.keep("main", {{"step", 2}}));
  EXPECT_TRUE(recovery_.page_ended("main").reload);
  now_ += 11s;
  EXPECT_TRUE(recovery_.page_ended("main").reload) << "a second end long after the first";
  // The ends fall at 0, 11 and 20 seconds. The third is refused because it comes 9 seconds after
  // the second, so the gap counts from the latest end, not from the first.
  now_ += 9s;
  const auto end = recovery_.page_ended("main");
  EXPECT_FALSE(end.reload);
  EXPECT_FALSE(end.message.empty());
  // Another window is not held to it.
  EXPECT_TRUE(recovery_.page_ended("other").reload);
}

TEST_F(PageRecoveryTest, AnswersTooLargeToKeepAreRefusedAndTheKeptOnesStay) {
  const Json kept = {{"step", 4}};
  ASSERT_TRUE(recovery_.keep("main", kept));
  // Written as JSON, the string gains two quotes and so goes two bytes over the limit.
  const auto refused = recovery_.keep("main", std::string(PageRecovery::kMostKeptBytes, 'x'));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message, "The answers are too large to keep");
  recovery_.page_ended("main");
  EXPECT_EQ(recovery_.take_restored("main"), kept);
}

}  // namespace
