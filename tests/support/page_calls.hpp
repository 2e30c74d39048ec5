#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "harness.hpp"

namespace test {

// The page's call of `command` with the arguments that the script expression
// `args_source` makes, answered.
inline shell::Json invoke_source(Harness& harness, const std::string& command,
                                 std::string_view args_source) {
  auto result = harness.run_script("main", invoke_source_script(command, args_source));
  EXPECT_TRUE(result) << command << ": " << result.error().message;
  return result ? *result : shell::Json();
}

// The main window's call of `command`, answered: on any harness.
inline shell::Json invoke(AppHarness& harness, const std::string& command,
                          const shell::Json& args = shell::Json::object()) {
  auto result = harness.call("main", command, args);
  EXPECT_TRUE(result) << command << ": " << result.error().message;
  return result ? *result : shell::Json();
}

// Starts `call`, page script that gives a promise, without waiting for it;
// call_outcome() waits for its outcome.
inline void start_call(Harness& harness, const std::string& call) {
  ASSERT_TRUE(harness.run_script("main", "window.outcome = undefined;" + call +
                                             ".then((ok) => { window.outcome = { ok }; },"
                                             "      (error) => { window.outcome = { error }; });"));
}

// {ok: result} or {error: the rejection value} of the call that was started
// last, once it has settled; null when it did not in time.
inline shell::Json call_outcome(Harness& harness) {
  shell::Json result;
  harness.run_until([&] {
    result = harness.run_script("main", "return window.outcome ?? null;").value_or(shell::Json());
    return !result.is_null();
  });
  return result;
}

inline shell::Json ok(shell::Json value) { return {{"ok", std::move(value)}}; }
inline shell::Json error(shell::Json value) { return {{"error", std::move(value)}}; }

}  // namespace test
