/*
 * Runs tasks on TaskThreads, directly and through a router's handle, and checks where they run,
 * how their calls are answered and what a shutdown does to them. A task started by run_as_task has
 * its exception turned into a rejection, while one that is merely spawned relies on its responder.
 * Most state is shared through shared_ptr, as a task may outlive the scope that started it. Waits
 * on other threads have a limit of 20 seconds, so that a fault fails the test and does not hang
 * it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

#include "answers.hpp"
#include "common/command_router.hpp"
#include "common/task_threads.hpp"
#include "gate.hpp"

namespace {

using namespace std::chrono_literals;
using shell::detail::CommandRouter;
using test::rejected;
using test::resolved;

// The router has no facilities and no host commands, so the tests use just its handle, runtime and
// shutdown. It is shared because handles keep it alive, which the last test depends on.
std::shared_ptr<CommandRouter> make_router() {
  return std::make_shared<CommandRouter>(std::vector<std::unique_ptr<shell::Facility>>{},
                                         shell::HostCommands{});
}

TEST(TaskRuntime, TasksRunOffTheCallingThread) {
  shell::detail::TaskThreads runtime;
  std::promise<std::thread::id> ran_on;
  runtime.spawn([&] { ran_on.set_value(std::this_thread::get_id()); });
  auto id = ran_on.get_future();
  ASSERT_EQ(id.wait_for(20s), std::future_status::ready);
  EXPECT_NE(id.get(), std::this_thread::get_id());
}

TEST(TaskRuntime, EveryTaskStartsAtOnceHoweverManyAreBlocked) {
  auto gate = std::make_shared<test::Gate>();
  shell::detail::TaskThreads runtime;
  constexpr int kBlocked = 24;
  for (int i = 0; i < kBlocked; ++i) runtime.spawn([gate] { gate->wait(); });
  // With 24 tasks held at the gate, the next one can start only on a further thread; a pool with a
  // fixed size of 24 or less would fail here.
  ASSERT_TRUE(gate->reached_by(kBlocked));
  // Shared with the task, so it can still set the value if the test has already given up waiting.
  auto later = std::make_shared<std::promise<void>>();
  runtime.spawn([later] { later->set_value(); });
  EXPECT_EQ(later->get_future().wait_for(20s), std::future_status::ready);
  gate->open();
}

TEST(TaskRuntime, EveryCallsTaskIsAnsweredOnceWhateverItDoes) {
  auto answers = std::make_shared<test::Answers>();
  auto router = make_router();
  const shell::AppHandle app = router->handle();
  EXPECT_EQ(&app.runtime(), &app.runtime());  // one shared runtime
  // Where a task puts its responder before it throws; read once it answered.
  using Holder = std::optional<shell::Responder>;
  // Each task's wrapper copies this pointer, so the responder put into it survives the task that
  // stored it.
  auto handed_on = std::make_shared<Holder>();

  using Task = void (*)(shell::Invocation, Holder&);
  const std::pair<const char*, Task> tasks[] = {
      {"answers", [](shell::Invocation inv, Holder&) { std::move(inv.responder).resolve("done"); }},
      {"throws", [](shell::Invocation, Holder&) { throw std::runtime_error("lost"); }},
      {"drops", [](shell::Invocation, Holder&) {}},
      {"throws after answering",
       [](shell::Invocation inv, Holder&) {
         // The answer goes out before the exception, so the rejection for the exception comes
         // second and is discarded.
         std::move(inv.responder).reject("its own error");
         throw std::runtime_error("ignored");
       }},
      {"hands on and throws",
       [](shell::Invocation inv, Holder& holder) {
         // The responder lives on in the holder, yet the exception must still be answered for the
         // call. That rejection uses up the one answer, which leaves the stored responder without
         // effect.
         holder = std::move(inv.responder);
         throw std::logic_error("after handing on");
       }},
  };
  for (const auto& [name, task] : tasks) {
    // The name doubles as the command's name, which is how "throws" turns into "Command throws
    // failed: lost".
    shell::run_as_task(
        test::invocation(name, answers, app),
        [task, handed_on](shell::Invocation inv) { task(std::move(inv), *handed_on); });
  }
  auto got = answers->wait_for(std::size(tasks));
  ASSERT_TRUE(*handed_on);
  // Must add nothing; the last line of the test checks that there are still five answers.
  std::move(**handed_on).resolve("too late");
  // The tasks finish in whatever order their threads run, so the answers are sorted by their JSON
  // text before they are compared.
  std::ranges::sort(got, {}, [](const test::Answer& a) { return a.value.dump(); });
  EXPECT_EQ(got, (std::vector{rejected("Command drops ended without an answer"),
                              rejected("Command hands on and throws failed: after handing on"),
                              rejected("Command throws failed: lost"), resolved("done"),
                              rejected("its own error")}));
  EXPECT_EQ(answers->now().size(), std::size(tasks));
}

// Quitting waits for no task; one that is still running keeps what it
// reaches through its handle, even once the application has let go of it.
TEST(TaskRuntime, ShutdownLeavesARunningTaskAloneAndDropsLaterOnes) {
  auto answers = std::make_shared<test::Answers>();
  auto gate = std::make_shared<test::Gate>();
  auto router = make_router();
  router->handle().runtime().spawn(
      [inv = test::invocation("blocked", answers, router->handle()), answers, gate]() mutable {
        gate->wait();
        // After the quit: the runtime still answers, and takes no more tasks.
        inv.app.runtime().spawn([late = test::invocation("late", answers, inv.app)]() mutable {
          std::move(late.responder).resolve("must not run");
        });
        std::move(inv.responder).resolve("ended after the quit");
      });
  // The task has to be running before the shutdown starts, or it could count as a later one and be
  // dropped.
  ASSERT_TRUE(gate->reached_by(1));

  // Runs on its own thread so that a shutdown that blocks can be noticed. The future of std::async
  // waits in its destructor, so the gate has to be opened before a failed test can leave.
  auto shutdown = std::async(std::launch::async, [&] { router->shutdown(); });
  const bool returned = shutdown.wait_for(20s) == std::future_status::ready;
  if (!returned) gate->open();  // lets a waiting shutdown end, so that the test can
  ASSERT_TRUE(returned) << "shutdown waited for the blocked task";
  // The runtime takes no more tasks by now, so it drops this one; destroying its captured
  // responder is what rejects "queued".
  router->handle().runtime().spawn(
      [inv = test::invocation("queued", answers, router->handle())]() mutable {
        std::move(inv.responder).resolve("ran");
      });
  EXPECT_EQ(answers->now(), (std::vector{rejected("Command queued ended without an answer")}));

  // The task holds the last handle from here on; its end lets the router go.
  const std::weak_ptr<CommandRouter> watched = router;
  router.reset();
  gate->open();
  // The order is fixed here without sorting: "queued" was rejected before the gate opened, and the
  // running task has "late" dropped before it resolves its own call.
  EXPECT_EQ(answers->wait_for(3), (std::vector{rejected("Command queued ended without an answer"),
                                               rejected("Command late ended without an answer"),
                                               resolved("ended after the quit")}));
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  // The task answers while it still holds its captures, so the router can live on for a moment
  // after the third answer; hence the polling with a deadline.
  while (!watched.expired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_TRUE(watched.expired());
}

}  // namespace
