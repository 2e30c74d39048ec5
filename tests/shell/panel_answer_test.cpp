/*
 * Checks that a panel's caller is told its outcome once at most. The first give() reaches the
 * callback and later ones are ignored; destroying a file panel's unanswered wrapper reports an
 * error, while a message panel's just drops its callback. The inner blocks end the wrapper's life,
 * so the checks after them also cover its destructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/panel_answer.hpp"

namespace {

using shell::detail::FileAnswer;
using shell::detail::FilePanelAnswer;
using shell::detail::MessagePanelAnswer;

// What a file panel's caller was told, in order.
std::string told(const FileAnswer& answer) {
  // The outer layer separates failure from an answer, the inner one a chosen file from none, so
  // cancelling is an answer and not an error.
  if (!answer) return "error: " + answer.error().message;
  return *answer ? (*answer)->uri() : "cancelled";
}

TEST(PanelAnswer, OnlyTheFirstAnswerReachesTheCaller) {
  std::vector<std::string> answers;
  {
    FilePanelAnswer answer([&](FileAnswer given) { answers.push_back(told(given)); });
    EXPECT_FALSE(answer.given());
    answer.give(shell::FileLocation("file:///tmp/a.tlxc"));
    EXPECT_TRUE(answer.given());
    answer.give(std::nullopt);
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"file:///tmp/a.tlxc"}));
}

TEST(PanelAnswer, AFilePanelLetGoUnansweredSaysThatItClosed) {
  std::vector<std::string> answers;
  {
    FilePanelAnswer answer([&](FileAnswer given) { answers.push_back(told(given)); });
  }
  EXPECT_EQ(
      answers,
      (std::vector<std::string>{"error: The application quit before the panel was answered"}));
}

TEST(PanelAnswer, AMessagePanelLetGoUnansweredCallsNothingAndLetsGoOfItsCallback) {
  auto held = std::make_shared<int>(1);
  std::weak_ptr<int> watch = held;
  int calls = 0;
  {
    // The callback now holds the last owner of the integer, so watch can expire only if the
    // callback is destroyed along with the answer.
    MessagePanelAnswer answer([&calls, held = std::move(held)] { ++calls; });
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(watch.expired());
}

}  // namespace
