/*
 * Feeds raw message texts to receive_call and compares the recorded answers with the expected one.
 * The router behind it knows a single host command, echo, which resolves with its own arguments,
 * so a case shows directly what the parser made of the text. The other cases are refused before
 * the handler is reached, each with its own message.
 */
#include "common/bridge_calls.hpp"

#include <gtest/gtest.h>

#include "answers.hpp"
#include "files.hpp"

namespace {

using shell::Json;
using test::PrintTo;
using test::rejected;
using test::resolved;

const std::string kReplacement = "\xEF\xBF\xBD";  // U+FFFD

struct CallCase {
  const char* name;
  std::string message;  // as the bridge's script posts it
  test::Answer expected;
  std::string_view page_url = "gcw://app/index.html";
};

const CallCase kCallCases[] = {
    {"lone_high_surrogate", R"({"command":"echo","args":{"content":"a\ud800b"}})",
     resolved({{"content", "a" + kReplacement + "b"}})},
    {"lone_low_surrogate", R"({"command":"echo","args":{"content":"a\udc00b"}})",
     resolved({{"content", "a" + kReplacement + "b"}})},
    {"upper_case_escape", R"({"command":"echo","args":{"content":"\uD800"}})",
     resolved({{"content", kReplacement}})},
    {"high_surrogate_last_in_its_text", R"({"command":"echo","args":{"content":"x\ud800"}})",
     resolved({{"content", "x" + kReplacement}})},
    {"pair_is_kept", R"({"command":"echo","args":{"content":"\ud83d\ude00"}})",
     resolved({{"content", "\xF0\x9F\x98\x80"}})},
    {"pair_in_the_wrong_order", R"({"command":"echo","args":{"content":"\ude00\ud83d"}})",
     resolved({{"content", kReplacement + kReplacement}})},
    {"high_surrogate_before_a_pair",
     R"({"command":"echo","args":{"content":"\ud800\ud83d\ude00"}})",
     resolved({{"content", kReplacement + "\xF0\x9F\x98\x80"}})},
    {"escaped_backslash_before_u", R"({"command":"echo","args":{"content":"\\ud800"}})",
     resolved({{"content", "\\ud800"}})},
    {"in_a_key", R"({"command":"echo","args":{"k\udbff":1}})", resolved({{"k" + kReplacement, 1}})},
    {"in_the_command_name", R"({"command":"echo\ud800"})",
     rejected("Command echo" + kReplacement + " not found")},
    {"without_arguments", R"({"command":"echo"})", resolved(Json::object())},
    {"no_text", "", rejected("A call that is not JSON text was refused")},
    {"not_json", R"({"command":"echo",)", rejected("A call that is not JSON text was refused")},
    {"broken_escape", R"({"command":"echo","args":"\ud8"})",
     rejected("A call that is not JSON text was refused")},
    {"a_json_text", R"("echo")", rejected("A call without a command name was refused")},
    {"no_command", R"({"args":{}})", rejected("A call without a command name was refused")},
    {"command_not_a_text", R"({"command":7})",
     rejected("A call without a command name was refused")},
    {"from_a_foreign_page", R"({"command":"echo"})",
     rejected("Command echo was refused: only the application's own pages may call it"),
     "https://foreign.example/"},
};

class ReceiveCall : public testing::TestWithParam<CallCase> {};

constexpr shell::PageCommand kEcho[] = {{"echo"}};
constexpr shell::WindowSettings kWindows[] = {{.label = "main", .url = "index.html"}};
constexpr std::string_view kMain[] = {"main"};
constexpr std::string_view kHostCommands[] = {"host:default"};
// Lets the window "main" call the host's own commands; without a grant echo would be refused.
constexpr shell::Grant kGrants[] = {{.windows = kMain, .permissions = kHostCommands}};

TEST_P(ReceiveCall, IsReadOrRefusedWithItsOwnText) {
  auto router = std::make_shared<shell::detail::CommandRouter>(
      std::vector<std::unique_ptr<shell::Facility>>{},
      shell::HostCommands{kEcho, [](shell::Invocation invocation) {
                            // Answers before returning, so the test needs no waiting.
                            std::move(invocation.responder).resolve(invocation.args);
                            return shell::Handled::yes;
                          }});
  ASSERT_TRUE(router->initialise({.windows = kWindows, .grants = kGrants}));
  // Shared with the channel, which is handed over to the call, so that the answers can still be
  // read afterwards.
  auto answers = std::make_shared<test::Answers>();
  shell::detail::receive_call(*router, "main", GetParam().page_url, GetParam().message,
                              std::make_unique<test::RecordingChannel>(answers));
  // Compares the whole list, so a missing answer fails and so does a second one.
  EXPECT_EQ(answers->now(), std::vector{GetParam().expected});
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique,
// which binds the names in kCallCases.
INSTANTIATE_TEST_SUITE_P(Calls, ReceiveCall, testing::ValuesIn(kCallCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
