// The record of each window's last save, apart from the commands.
#include "save_outcomes.hpp"

#include <future>

#include <gtest/gtest.h>

namespace host {
namespace {

using shell::Json;

TEST(SaveOutcomes, EachWindowHasItsOwnLastSaveWhoseFirstWordHolds) {
  SaveOutcomes outcomes;
  {
    auto save = outcomes.begin("main");
    save.answered("/home/ops/a.tlxc");
    save.refused("later");
  }
  outcomes.begin("other").answered(nullptr);
  EXPECT_EQ(outcomes.last("main"), Json({{"answer", "/home/ops/a.tlxc"}}));
  EXPECT_EQ(outcomes.last("other"), Json({{"answer", nullptr}}));
  EXPECT_EQ(outcomes.last("third"), Json(nullptr));
}

TEST(SaveOutcomes, ASaveThatGoesUntoldEndsInAnError) {
  SaveOutcomes outcomes;
  { const auto save = outcomes.begin("main"); }
  EXPECT_EQ(outcomes.last("main"), Json({{"error", SaveOutcomes::kEndedUntold}}));
}

// A page loaded again asks about the save begun before it, though its
// question may be taken up only after a later save began and ended.
TEST(SaveOutcomes, AQuestionIsAboutTheFirstSaveUnderWayElseTheOneThatEndedLast) {
  SaveOutcomes outcomes;
  auto first = outcomes.begin("main");
  outcomes.begin("main").refused("Another dialog is already open.");
  auto asked = std::async(std::launch::async, [&] { return outcomes.last("main"); });
  first.answered("/home/ops/a.tlxc");
  EXPECT_EQ(asked.get(), Json({{"answer", "/home/ops/a.tlxc"}}));
  EXPECT_EQ(outcomes.last("main"), Json({{"answer", "/home/ops/a.tlxc"}}));
}

TEST(SaveOutcomes, QuittingAnswersAQuestionWaitingForASaveUnderWay) {
  SaveOutcomes outcomes;
  const auto save = outcomes.begin("main");
  auto last = std::async(std::launch::async, [&] { return outcomes.last("main"); });
  outcomes.shutdown();
  const auto answer = last.get();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().message, SaveOutcomes::kQuitting);
}

}  // namespace
}  // namespace host
