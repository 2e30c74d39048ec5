/*
 * Checks that a responder delivers one answer for its command, whether it is used, dropped, moved
 * or assigned over, and that reply_text writes valid JSON text. The recording responder passes
 * what it delivers to a shared Answers object, which outlives it and is read afterwards.
 */
#include <gtest/gtest.h>

#include "answers.hpp"
#include "common/reply_text.hpp"

namespace {

using test::rejected;
using test::resolved;

TEST(Responder, AnswersOnceOnly) {
  auto answers = std::make_shared<test::Answers>();
  {
    auto responder = test::recording_responder(answers, "cmd");
    std::move(responder).resolve(42);
    // Both later calls are ignored, and so is the destructor at the end of the block, since the
    // command has its answer.
    std::move(responder).reject("late");
    std::move(responder).resolve(43);
  }
  EXPECT_EQ(answers->now(), (std::vector{resolved(42)}));
}

TEST(Responder, RejectsWhenDroppedUnanswered) {
  auto answers = std::make_shared<test::Answers>();
  { auto responder = test::recording_responder(answers, "save_config"); }
  EXPECT_EQ(answers->now(), (std::vector{rejected("Command save_config ended without an answer")}));
}

TEST(Responder, OnlyTheLastOwnerAnswers) {
  auto answers = std::make_shared<test::Answers>();
  auto first = test::recording_responder(answers, "first");
  auto moved = std::move(first);
  // The move took the right to answer along, so this call must leave no trace.
  std::move(first).resolve("from the moved-from one");
  EXPECT_TRUE(answers->now().empty());
  // Assigning over an unanswered responder answers that one first.
  moved = test::recording_responder(answers, "second");
  std::move(moved).resolve("second's answer");
  EXPECT_EQ(answers->now(), (std::vector{rejected("Command first ended without an answer"),
                                         resolved("second's answer")}));
}

TEST(ReplyText, IsCompactJsonWithBrokenUtf8AsReplacementCharacters) {
  using shell::detail::reply_text;
  // The keys come out sorted, "code" before "message", whatever order they were given in.
  EXPECT_EQ(reply_text(shell::Json{{"message", "Not saved"}, {"code", 2}}),
            R"({"code":2,"message":"Not saved"})");
  // The byte FF cannot occur in UTF-8 and becomes U+FFFD, written EF BF BD; the valid C3 BC passes
  // through unescaped.
  EXPECT_EQ(reply_text("B\xC3\xBCro \xFF"), "\"B\xC3\xBCro \xEF\xBF\xBD\"");
  EXPECT_EQ(reply_text(nullptr), "null");
}

}  // namespace
