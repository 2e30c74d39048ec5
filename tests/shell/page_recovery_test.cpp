#include "common/page_recovery.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono_literals;
using shell::Json;
using shell::detail::PageRecovery;

class PageRecoveryTest : public testing::Test {
 protected:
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
  EXPECT_EQ(recovery_.take_restored("other"), nullptr);
  EXPECT_EQ(recovery_.take_restored("main"), Json({{"kept", last}}));
  EXPECT_EQ(recovery_.take_restored("main"), nullptr) << "a later load of the page";
}

TEST_F(PageRecoveryTest, APageThatEndsBeforeItKeptAnythingIsReloadedWithoutAnAnswer) {
  EXPECT_TRUE(recovery_.page_ended("main").reload);
  EXPECT_EQ(recovery_.take_restored("main"), nullptr);
}

TEST_F(PageRecoveryTest, APageThatEndsAgainWithinTenSecondsIsNotReloaded) {
  ASSERT_TRUE(recovery_.keep("main", {{"step", 2}}));
  EXPECT_TRUE(recovery_.page_ended("main").reload);
  now_ += 11s;
  EXPECT_TRUE(recovery_.page_ended("main").reload) << "a second end long after the first";
  now_ += 9s;
  const auto end = recovery_.page_ended("main");
  EXPECT_FALSE(end.reload);
  EXPECT_FALSE(end.message.empty());
  // Another window is not held to it.
  EXPECT_TRUE(recovery_.page_ended("other").reload);
}

// Older answers are never given back as if they were the last: answers too
// large to keep, and the page saying that it cannot hand its answers over
// (null), drop them, until answers are kept again.
TEST_F(PageRecoveryTest, AnswersThatCannotBeKeptDropTheOlderOnes) {
  const Json too_large = std::string(PageRecovery::kMostKeptBytes, 'x');
  const struct {
    const char* what;
    Json answers;
  } cases[] = {{"too large", too_large}, {"null", nullptr}};
  for (const auto& [what, answers] : cases) {
    ASSERT_TRUE(recovery_.keep("main", {{"step", 4}}));
    const auto refused = recovery_.keep("main", answers);
    if (answers.is_null()) {
      EXPECT_TRUE(refused) << what;
    } else {
      ASSERT_FALSE(refused) << what;
      EXPECT_EQ(refused.error().message, "The answers are too large to keep");
    }
    now_ += 11s;
    recovery_.page_ended("main");
    EXPECT_EQ(recovery_.take_restored("main"), Json({{"kept", nullptr}})) << what;
  }
  EXPECT_FALSE(recovery_.keep("main", too_large));
  ASSERT_TRUE(recovery_.keep("main", {{"step", 1}}));
  now_ += 11s;
  recovery_.page_ended("main");
  EXPECT_EQ(recovery_.take_restored("main"), Json({{"kept", {{"step", 1}}}}));
}

TEST_F(PageRecoveryTest, TheLimitHoldsForTheJsonTextOfTheAnswers) {
  // The quotes around the text make it one byte too many.
  const Json at_most = std::string(PageRecovery::kMostKeptBytes - 2, 'x');
  EXPECT_TRUE(recovery_.keep("main", at_most));
  EXPECT_FALSE(recovery_.keep("main", std::string(PageRecovery::kMostKeptBytes - 1, 'x')));
}

}  // namespace
