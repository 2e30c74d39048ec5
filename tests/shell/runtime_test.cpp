#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

#include "answers.hpp"
#include "common/command_router.hpp"
#include "gtk/task_pool.hpp"

namespace {

using namespace std::chrono_literals;
using test::rejected;
using test::resolved;

TEST(TaskRuntime, TasksRunOffTheCallingThread) {
  shell::gtk::TaskPool pool(4);
  std::promise<std::thread::id> ran_on;
  pool.spawn([&] { ran_on.set_value(std::this_thread::get_id()); });
  auto id = ran_on.get_future();
  ASSERT_EQ(id.wait_for(20s), std::future_status::ready);
  EXPECT_NE(id.get(), std::this_thread::get_id());
}

TEST(TaskRuntime, TwoTasksRunAtOnce) {
  shell::gtk::TaskPool pool(4);
  // Each task waits for the other to start: both see it only when they run
  // side by side.
  std::promise<void> first_started, second_started;
  auto first = first_started.get_future().share();
  auto second = second_started.get_future().share();
  std::promise<bool> first_saw_second, second_saw_first;
  pool.spawn([&, second] {
    first_started.set_value();
    first_saw_second.set_value(second.wait_for(20s) == std::future_status::ready);
  });
  pool.spawn([&, first] {
    second_started.set_value();
    second_saw_first.set_value(first.wait_for(20s) == std::future_status::ready);
  });
  EXPECT_TRUE(first_saw_second.get_future().get());
  EXPECT_TRUE(second_saw_first.get_future().get());
}

TEST(TaskRuntime, EveryInvocationIsAnsweredOnceWhateverItsTaskDoes) {
  auto answers = std::make_shared<test::Answers>();
  auto router = std::make_shared<shell::detail::CommandRouter>(
      std::vector<std::unique_ptr<shell::Facility>>{}, nullptr, shell::detail::make_task_runtime);
  const shell::AppHandle app = router->handle();
  auto& runtime = app.runtime();
  EXPECT_EQ(&runtime, &app.runtime());  // one shared runtime

  runtime.spawn([inv = test::invocation("answers", answers, app)]() mutable {
    std::move(inv.responder).resolve("done");
  });
  runtime.spawn([inv = test::invocation("throws", answers, app)]() mutable {
    throw std::runtime_error("lost");
  });
  runtime.spawn([inv = test::invocation("drops", answers, app)]() mutable {});
  runtime.spawn([inv = test::invocation("throws after answering", answers, app)]() mutable {
    std::move(inv.responder).reject("its own error");
    throw std::runtime_error("ignored");
  });
  auto got = answers->wait_for(4);
  router->shutdown();
  got = answers->now();
  std::ranges::sort(got, {}, [](const test::Answer& a) { return a.value.dump(); });
  EXPECT_EQ(got, (std::vector{rejected("Command drops ended without an answer"),
                              rejected("Command throws ended without an answer"), resolved("done"),
                              rejected("its own error")}));
}

TEST(TaskRuntime, JoinRunsWhatIsQueuedAndDropsLaterTasks) {
  auto answers = std::make_shared<test::Answers>();
  auto router = std::make_shared<shell::detail::CommandRouter>(
      std::vector<std::unique_ptr<shell::Facility>>{}, nullptr, nullptr);
  const shell::AppHandle app = router->handle();
  shell::gtk::TaskPool pool(1);
  std::promise<void> release;
  auto released = release.get_future().share();
  pool.spawn([released] { released.wait(); });
  pool.spawn([inv = test::invocation("queued", answers, app)]() mutable {
    std::move(inv.responder).resolve("ran");
  });
  std::thread joiner([&] { pool.join(); });
  release.set_value();
  joiner.join();
  pool.spawn([inv = test::invocation("late", answers, app)]() mutable {
    std::move(inv.responder).resolve("must not run");
  });
  EXPECT_EQ(answers->now(),
            (std::vector{resolved("ran"), rejected("Command late ended without an answer")}));
}

}  // namespace
