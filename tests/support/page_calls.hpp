#pragma once

#include <gtest/gtest.h>

#include <string>

#include "harness.hpp"

namespace test {

// Script for Harness::run_script: calls the bridge as the page does and
// reports {ok: result} or {error: the rejection value}; an Error object is
// reported as "Error: " + its message, so that a string stays told apart.
inline std::string invoke_script(const std::string& command, const shell::Json& args) {
  return "try {\n"
         "  return { ok: await window.__HOST__.core.invoke(" +
         shell::Json(command).dump() + ", " + args.dump() +
         ") };\n"
         "} catch (e) {\n"
         "  return { error: e instanceof Error ? 'Error: ' + e.message : e };\n"
         "}\n";
}

// The page's call of `command`, answered.
inline shell::Json invoke(Harness& harness, const std::string& command,
                          const shell::Json& args = shell::Json::object()) {
  auto result = harness.run_script("main", invoke_script(command, args));
  EXPECT_TRUE(result) << command << ": " << result.error().message;
  return result ? *result : shell::Json();
}

inline shell::Json ok(shell::Json value) { return {{"ok", std::move(value)}}; }
inline shell::Json error(shell::Json value) { return {{"error", std::move(value)}}; }

}  // namespace test
