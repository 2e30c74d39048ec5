// The window that a page's message or save panel is modal for is the one it
// holds for its time: a question from that window meanwhile is refused.
#include <gtest/gtest.h>

#include <string>

#include "fake_harness.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "shell/dialog.hpp"

namespace {

using shell::Json;
using test::FakeHarness;
using test::rejected;

constexpr shell::WindowSettings kWindows[] = {
    {.label = "main", .url = "index.html", .title = "Main"},
    {.label = "second", .url = "index.html", .title = "Second"},
};
constexpr std::string_view kGranted[] = {"main", "second"};
constexpr std::string_view kPermissions[] = {"dialog:default"};
// Both windows hold the dialog permission, so the refusal checked below cannot come from a missing
// grant.
constexpr shell::Grant kGrants[] = {{.windows = kGranted, .permissions = kPermissions}};
constexpr shell::Settings kTwoWindows{
    .product = test::kFixtureProduct,
    .windows = kWindows,
    .bridge = true,
    .grants = kGrants,
};

const Json kQuestion = {{"text", "Go on?"}, {"buttons", {"No", "Yes"}}};

struct PageCall {
  const char* name;
  const char* command;
  Json args;
};

// Lets gtest show a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const PageCall& call, std::ostream* out) { *out << call.name; }

const PageCall kPageCalls[] = {
    {"message", "dialog.message", {{"text", "Saved."}}},
    {"save", "dialog.save", {{"fileName", "a.tlxc"}}},
};

class PanelParent : public testing::TestWithParam<PageCall> {};

TEST_P(PanelParent, IsTheWindowItHoldsWithTheMainWindowOpenOrClosed) {
  for (const bool main_open : {true, false}) {
    // Each pass starts its own application, so neither the closed window nor the unanswered panel
    // of one pass reaches the next.
    shell::AppBuilder builder;
    builder.register_facility(shell::make_dialog_facility());
    auto started = FakeHarness::start(std::move(builder), kTwoWindows, test::kFixturePage);
    ASSERT_TRUE(started) << started.error().message;
    auto& harness = **started;
    if (!main_open) harness.platform().close_window("main");
    // The page call below comes from "second" in both passes: its panel goes to "main" while that
    // window is open, and to "second" once it is closed.
    const std::string expected = main_open ? "main" : "second";

    (void)harness.invoke(GetParam().command, GetParam().args, "second");
    // This panel is left unanswered, so its window is still held when the question arrives.
    const auto shown = harness.wait_for_panel();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->parent, expected);
    EXPECT_EQ(harness.answer_of(harness.invoke("dialog.ask", kQuestion, expected)),
              rejected("Another dialog is already open."))
        << "main window open: " << main_open;
    // Still one panel: the refused question was not shown.
    EXPECT_EQ(harness.platform().shown_panels().size(), 1u);
  }
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Calls, PanelParent, testing::ValuesIn(kPageCalls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
