/*
 * Checks that UniqueFunction owns a move-only callable, hands it on when moved, and accepts
 * move-only arguments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "shell/unique_function.hpp"

namespace {

using shell::UniqueFunction;

TEST(UniqueFunction, OwnsWhatCannotBeCopiedAndLetsGoOfItWithItself) {
  auto owned = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owned;
  // The unique_ptr makes the lambda impossible to copy. Since `owned` is moved in, the function
  // holds the only strong reference, and `watch` expires exactly when the lambda is destroyed.
  UniqueFunction<int(int)> add([held = std::make_unique<std::shared_ptr<int>>(std::move(owned))](
                                   int n) { return **held + n; });
  UniqueFunction<int(int)> moved = std::move(add);
  EXPECT_FALSE(add);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved(3), 10);
  EXPECT_FALSE(watch.expired());
  moved = nullptr;
  EXPECT_FALSE(moved);
  EXPECT_TRUE(watch.expired());
}

TEST(UniqueFunction, PassesMoveOnlyArgumentsAndDropsAResultItDoesNotReturn) {
  std::string seen;
  // Returns a size although the signature says void; the result is discarded.
  UniqueFunction<void(std::unique_ptr<std::string>)> take([&](std::unique_ptr<std::string> text) {
    seen = *text;
    return seen.size();
  });
  take(std::make_unique<std::string>("answer"));
  EXPECT_EQ(seen, "answer");
  EXPECT_FALSE(UniqueFunction<void()>());
}

}  // namespace
