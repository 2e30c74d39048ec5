/*
 * Sends calls from the page in window "main" to the handlers of a started application and compares
 * what the page's script gets back. The helper start registers the dialog facility and a handler
 * for kCommands; the tests then drive the page through invoke or run_script. They cover values
 * that must arrive unchanged, arguments that a call cannot carry, and tasks that answer from
 * another thread.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "fixture_commands.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using shell::Json;
using test::error;
using test::invoke;
using test::ok;

// The host commands that the tests' handlers take.
constexpr shell::PageCommand kCommands[] = {{"echo"},  {"fail"},   {"whoami"}, {"ignore"},
                                            {"where"}, {"throws"}, {"drops"},  {"meet"}};

std::unique_ptr<test::Harness> start(shell::CommandHandler handler,
                                     const shell::Settings& settings = test::kFixtureSettings) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility())
      .command_handler(kCommands, std::move(handler));
  auto harness = test::Harness::start(std::move(builder), settings, test::kFixturePage);
  // The message is evaluated only when the check fails, so error() is not called on a harness that
  // started. An ASSERT would not compile here, because the function returns a value; callers
  // assert on the pointer, which is null after a failure.
  EXPECT_TRUE(harness) << harness.error().message;
  return harness ? std::move(*harness) : nullptr;
}

constexpr auto handle = test::handle_fixture_call;

TEST(Bridge, IsThereBeforeThePagesOwnScripts) {
  auto harness = start(nullptr);
  ASSERT_TRUE(harness);
  // Reads what was noted in the page when its first script ran. Asking for the bridge now would
  // only show that it is there by now.
  EXPECT_EQ(harness->run_script("main", "return window.bridgeAtFirstScript;"),
            (Json{{"invoke", "function"}, {"dialog", "object"}}));
}

TEST(Bridge, ResultsAndErrorValuesReachThePageUnchanged) {
  auto harness = start(handle);
  ASSERT_TRUE(harness);
  const Json values[] = {
      "plain text",
      "quotes \" and \\ and \u00fc and \u2014",
      {{"nested", {{"list", {1, 2.5, true, nullptr}}}}},
      Json::array(),
  };
  for (const auto& value : values) {
    // Both commands give back their whole arguments, one as a result and the other as an error, so
    // the same object is expected on either path.
    EXPECT_EQ(invoke(*harness, "echo", {{"value", value}}), ok({{"value", value}}));
    EXPECT_EQ(invoke(*harness, "fail", {{"value", value}}), error({{"value", value}}));
  }
  // A rejection with a text is the text itself, not an Error.
  EXPECT_EQ(harness->run_script("main",
                                "try { await __HOST__.core.invoke('fail', 'text'); } catch (e) {"
                                "  return typeof e; }"),
            "string");
  EXPECT_EQ(invoke(*harness, "whoami"), ok({{"window", "main"}, {"origin", "gcw://app"}}));
  // Called without arguments, a command gets an empty object.
  EXPECT_EQ(harness->run_script("main", "return await __HOST__.core.invoke('echo');"),
            Json::object());
}

// Every call is answered at once, also one whose arguments the bridge cannot
// carry as they are.
TEST(Bridge, EveryCallIsAnsweredAtOnceWhateverItsArgumentsHold) {
  auto harness = start(handle);
  ASSERT_TRUE(harness);
  const std::string refused = "Command echo was refused: ";
  const std::string cannot_carry = ", which a call cannot carry";
  const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
  const std::pair<std::string, Json> cases[] = {
      {"{ content: 'a\\ud800b' }", ok({{"content", "a" + replacement + "b"}})},
      {"{ content: '\\udc00' }", ok({{"content", replacement}})},
      {"{ content: 'x', f: function () {} }",
       error(refused + "args.f is a function" + cannot_carry)},
      {"function () {}", error(refused + "args is a function" + cannot_carry)},
      {"{ nested: { list: [{ run() {} }] } }",
       error(refused + "args.nested.list[0].run is a function" + cannot_carry)},
      {"{ list: [1, Symbol('s')] }", error(refused + "args.list[1] is a symbol" + cannot_carry)},
      {"{ n: 10n }", error(refused + "args.n is a BigInt" + cannot_carry)},
      {"(() => { const o = {}; o.self = o; return o; })()",
       error(refused +
             "its arguments cannot be written as JSON: JSON.stringify cannot serialize cyclic "
             "structures.")},
      {"{ get broken() { throw new Error('no value'); } }",
       error(refused + "its arguments cannot be written as JSON: no value")},
      // What JSON writes for them, as ever.
      {"{ when: new Date(0), gone: undefined, node: document.body }",
       ok({{"when", "1970-01-01T00:00:00.000Z"}, {"node", Json::object()}})},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(harness->run_script("main", test::invoke_source_script("echo", args)), expected)
        << args;
  }
  // A message posted past the bridge's script that is no JSON text.
  EXPECT_EQ(harness->run_script("main",
                                "try {"
                                "  return await window.webkit.messageHandlers.gcw.postMessage("
                                "      { command: 'echo', args: {} });"
                                "} catch (e) { return e.message; }"),
            "\"A call that is not JSON text was refused\"");
}

TEST(Bridge, TasksRunOffTheMainThreadAndEachCallIsAnsweredOnce) {
  const auto main_thread = std::this_thread::get_id();
  // Two "meet" tasks each wait for the other one to start.
  auto first = std::make_shared<std::promise<void>>();
  auto second = std::make_shared<std::promise<void>>();
  // The handler refers to locals of this test. They are declared before the harness and so outlive
  // it.
  auto harness = start([&](shell::Invocation invocation) {
    const auto name = invocation.command;
    if (name == "where") {
      shell::run_as_task(std::move(invocation), [main_thread](shell::Invocation inv) {
        std::move(inv.responder)
            .resolve(std::this_thread::get_id() == main_thread ? "main" : "worker");
      });
    } else if (name == "throws") {
      shell::run_as_task(std::move(invocation),
                         [](shell::Invocation) { throw std::runtime_error("lost"); });
    } else if (name == "drops") {
      shell::run_as_task(std::move(invocation), [](shell::Invocation) {});
    } else if (name == "meet") {
      const bool is_first = invocation.args.at("first");
      auto mine = is_first ? first : second;
      // A promise gives out its future only once, so each of the two calls must take the other
      // one's: exactly one call may say `first: true` and one `first: false`. The share() makes
      // the future copyable, and with it the lambda that captures it.
      auto other = (is_first ? second : first)->get_future().share();
      shell::run_as_task(std::move(invocation), [mine, other](shell::Invocation inv) {
        mine->set_value();
        std::move(inv.responder)
            .resolve(other.wait_for(std::chrono::seconds(20)) == std::future_status::ready);
      });
    } else {
      return shell::Handled::no;
    }
    return shell::Handled::yes;
  });
  ASSERT_TRUE(harness);
  EXPECT_EQ(invoke(*harness, "where"), ok("worker"));
  EXPECT_EQ(invoke(*harness, "throws"), error("Command throws failed: lost"));
  // The task lets its invocation go without using the responder, and the page must still hear of
  // it.
  EXPECT_EQ(invoke(*harness, "drops"), error("Command drops ended without an answer"));
  EXPECT_EQ(harness->run_script("main",
                                "return await Promise.all(["
                                "  __HOST__.core.invoke('meet', { first: true }),"
                                "  __HOST__.core.invoke('meet', { first: false })]);"),
            Json::array({true, true}));
}

// Unknown commands, unanswered calls and the grants: calls_test.cpp, on any
// harness. A page from another origin: tests/gtk/shell/gtk_view_test.cpp.

}  // namespace
