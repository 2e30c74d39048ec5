#include <gtest/gtest.h>

#include <string>

#include "common/page_recovery.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using shell::Json;
using shell::detail::PageRecovery;
using test::error;
using test::ok;

// The page's keep(answers) with the answers that `source` makes, answered
// as {ok} or {error}.
Json keep(test::Harness& harness, const std::string& source) {
  auto result = harness.run_script("main",
                                   "try {\n"
                                   "  return { ok: await window.__HOST__.recovery.keep(" +
                                       source +
                                       ") };\n"
                                       "} catch (e) {\n"
                                       "  return { error: e instanceof Error ? 'Error: ' + "
                                       "e.message : e };\n"
                                       "}\n");
  EXPECT_TRUE(result) << source << ": " << result.error().message;
  return result ? *result : Json();
}

constexpr std::string_view kPermissions[] = {"core:default", "dialog:default", "recovery:default"};
constexpr shell::Grant kGrants[] = {test::fixture_grant(kPermissions)};
constexpr shell::Settings kSettings = test::fixture_settings(kGrants);

// Answers too large to keep are refused in the same words whether the page
// sees it from their texts alone or the host finds it in their JSON text
// (each quote is written as two characters); whatever else cannot be kept
// is answered by the bridge as for any call.
TEST(Recovery, AnswersAreKeptOrRefusedInTheHostsWords) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility());
  auto harness = test::Harness::start(std::move(builder), kSettings, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  const auto most = std::to_string(PageRecovery::kMostKeptBytes);
  const Json too_large = error(std::string(PageRecovery::kTooLarge));
  const std::string refused = "Command recovery.keep_answers was refused: ";
  const std::pair<std::string, Json> cases[] = {
      {"{ step: 2, answers: { profiles: [{ name: 'Office' }] } }", ok(nullptr)},
      {"{ text: 'x'.repeat(" + most + ") }", too_large},
      {"{ list: Array.from({ length: " + most + " / 4 }, () => 'ab') }", too_large},
      {"{ text: '\"'.repeat(" + most + " / 2 + 1) }", too_large},
      {"{ text: 'x'.repeat(" + most + " - 11), gone: undefined, f() {} }",
       error(refused + "args.f is a function, which a call cannot carry")},
      {"{ text: 'x'.repeat(" + most + " - 11), gone: undefined }", ok(nullptr)},
      {"(() => { const o = {}; o[''] = o; return o; })()",
       error(refused +
             "its arguments cannot be written as JSON: JSON.stringify cannot serialize cyclic "
             "structures.")},
      {"{ get broken() { throw new Error('no value'); } }",
       error(refused + "its arguments cannot be written as JSON: no value")},
  };
  for (const auto& [source, expected] : cases) {
    EXPECT_EQ(keep(**harness, source), expected) << source;
  }
}

}  // namespace
