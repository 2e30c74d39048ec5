/*
 * Drives one engine through the steps its callers need: run scripts, keep a function, then call it
 * with JSON text and get JSON text back. Globals set by a run are visible to the kept function and
 * last from call to call. Each test builds its own engine, so no global leaks between tests.
 */
#include "script_engine.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using host::ScriptEngine;

TEST(ScriptEngine, ScriptsShareTheGlobalsAndTheKeptFunctionAnswersJson) {
  ScriptEngine engine;
  ASSERT_TRUE(engine.run("globalThis.greeting = 'hello';", "first.js"));
  ASSERT_TRUE(engine.keep_function("(value) => ({ said: greeting + ' ' + value.name })", "f.js"));
  EXPECT_EQ(engine.call(R"({"name":"Ada"})"), R"({"said":"hello Ada"})");
}

TEST(ScriptEngine, AnArgumentIsAValueNeverScript) {
  ScriptEngine engine;
  ASSERT_TRUE(engine.run("globalThis.ran = false;", "flag.js"));
  ASSERT_TRUE(engine.keep_function("(text) => [typeof text, ran]", "f.js"));
  // The whole argument is one JSON string. Its value holds quotes and an assignment, which would
  // set ran if it were spliced in as source.
  EXPECT_EQ(engine.call(R"("\"); globalThis.ran = true; (\"")"), R"(["string",false])");
  EXPECT_FALSE(engine.call("globalThis.ran = true"));
  EXPECT_EQ(engine.call(R"("x")"), R"(["string",false])");
}

TEST(ScriptEngine, PromiseReactionsHaveRunWhenACallReturns) {
  ScriptEngine engine;
  ASSERT_TRUE(
      engine.keep_function("() => { (async () => { await null; globalThis.settled = 'yes'; })();"
                           " return globalThis.settled || 'not yet'; }",
                           "f.js"));
  // The function returns before its await resumes, so the first answer is "not yet"; the second
  // finds what the reaction stored.
  EXPECT_EQ(engine.call("null"), R"("not yet")");
  EXPECT_EQ(engine.call("null"), R"("yes")");
}

TEST(ScriptEngine, WhatFailsIsAnErrorNamingTheScript) {
  ScriptEngine engine;
  const auto thrown = engine.run("\n\nthrow new TypeError('no such thing');", "core.js");
  ASSERT_FALSE(thrown);
  EXPECT_TRUE(thrown.error().message.starts_with("core.js: TypeError: no such thing"))
      << thrown.error().message;
  EXPECT_FALSE(engine.run("let = ;", "broken.js"));
  EXPECT_FALSE(engine.keep_function("42", "number.js"));
  EXPECT_FALSE(engine.call("null")) << "no function kept";
  // The length 6 keeps the NUL and the rest; without it the string would be the valid script "1;".
  EXPECT_FALSE(engine.run(std::string("1;\0 2;", 6), "nul.js"));

  ASSERT_TRUE(engine.keep_function("() => { throw new Error('refused'); }", "f.js"));
  const auto refused = engine.call("null");
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().message.starts_with("Error: refused")) << refused.error().message;
  // JSON has no text for undefined, so the call fails.
  ASSERT_TRUE(engine.keep_function("() => undefined", "f.js"));
  EXPECT_FALSE(engine.call("null"));
}

}  // namespace
