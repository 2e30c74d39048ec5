// The host's commands as the page calls them, through the whole shell (the
// bridge's reading of calls, the grants, the router, the dialog facility and
// its waits) on the fake platform, whose panels the test answers. What runs
// here needs nothing of a platform layer but the neutral contract.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app_settings.hpp"
#include "fake_harness.hpp"
#include "files.hpp"
#include "host_harness.hpp"
#include "scoped_variable.hpp"

namespace {

namespace fs = std::filesystem;
using shell::Json;
using test::FakeHarness;
using test::rejected;
using test::resolved;
using test::ShownPanel;
using testing::ElementsAre;

class HostCommands : public testing::Test {
 protected:
  // A failed assertion here keeps the test's body from running, so the tests use harness_ without
  // checking it.
  void SetUp() override {
    harness_ = test::start_host<FakeHarness>();
    ASSERT_TRUE(harness_);
  }

  shell::FileLocation location_of(const fs::path& path) {
    return shell::FileLocation("file://" + path.native());
  }

  // The folder remembered between saves lives here, not in the user's home.
  test::TempFolder state_home_;
  // The order of these members matters: the variable needs the folder's path, and the harness,
  // started later in SetUp, is destroyed before the variable and the folder go.
  test::ScopedVariable state_variable_{"XDG_STATE_HOME", state_home_.path().native()};
  std::unique_ptr<FakeHarness> harness_;
  const test::TempFolder folder_;
};

TEST_F(HostCommands, SaveAsksForAPlaceInTheMainWindowAndWritesTheContentThere) {
  // invoke returns before the call is answered; the answer is collected below, once the panel has
  // been dealt with.
  const auto answers =
      harness_->invoke("save_config", {{"content", "{\n  \"a\": 1\n}"},
                                       {"defaultName", "../B\xC3\xBCro.tlxc"},
                                       {"defaultFolder", folder_.path().native()}});
  const auto panel = harness_->wait_for_panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->kind, ShownPanel::Kind::save);
  EXPECT_EQ(panel->parent, "main");
  // The suggested name came in as "../Büro.tlxc". Its folder part is dropped, so the page cannot
  // steer the panel out of the given folder by way of the name.
  EXPECT_EQ(panel->save.file_name, "B\xC3\xBCro.tlxc");
  EXPECT_EQ(panel->save.directory, folder_.path());

  const auto path = folder_.path() / "B\xC3\xBCro.tlxc";
  ASSERT_TRUE(harness_->platform().answer_file_panel(location_of(path)));
  // The save answers with the chosen path as plain text, not as the file URL the panel gave.
  EXPECT_EQ(harness_->answer_of(answers), resolved(path.native()));
  EXPECT_EQ(test::read_file(path), "{\n  \"a\": 1\n}");
}

TEST_F(HostCommands, ACancelledPanelAnswersNullAndWritesNothing) {
  for (const char* command : {"save_config", "open_config"}) {
    // open_config gets the save's arguments too and still answers null on a cancel.
    const auto answers = harness_->invoke(command, {{"content", "{}"}, {"defaultName", "a.tlxc"}});
    ASSERT_TRUE(harness_->wait_for_panel()) << command;
    ASSERT_TRUE(harness_->platform().answer_file_panel(std::nullopt));
    EXPECT_EQ(harness_->answer_of(answers), resolved(nullptr)) << command;
  }
  EXPECT_TRUE(test::names_in(folder_.path()).empty());
}

TEST_F(HostCommands, OpenOffersConfigurationDocumentsAndAnswersTheChosenOne) {
  const auto path = folder_.path() / "config.plist";
  test::write_file(path, "<plist/>");
  const auto answers = harness_->invoke("open_config");
  const auto panel = harness_->wait_for_panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->kind, ShownPanel::Kind::open);
  EXPECT_EQ(panel->parent, "main");
  // ElementsAre fixes the order as well: configuration documents come first, and the filter for
  // all files has an empty list of extensions.
  EXPECT_THAT(panel->open.filters,
              ElementsAre(shell::FileFilter{"Configuration documents", {"tlxc", "plist"}},
                          shell::FileFilter{"All files", {}}));
  ASSERT_TRUE(harness_->platform().answer_file_panel(location_of(path)));
  EXPECT_EQ(harness_->answer_of(answers),
            resolved({{"path", path.native()}, {"name", "config.plist"}, {"content", "<plist/>"}}));
}

// An error from the panel reaches the page word for word, while a location that is not a file URL
// is turned down by a text that quotes it. Both cases share one harness, so the first failure must
// free the dialog for the second call.
TEST_F(HostCommands, APanelThatAnswersWithAnErrorOrNoLocalFileRejectsTheCall) {
  const std::pair<shell::detail::FileAnswer, const char*> cases[] = {
      {std::unexpected(shell::Error{"The save panel gave no location"}),
       "The save panel gave no location"},
      {shell::FileLocation("sftp://host/a.tlxc"),
       "The chosen location sftp://host/a.tlxc is not a local file"},
  };
  for (const auto& [answer, text] : cases) {
    const auto answers =
        harness_->invoke("save_config", {{"content", "{}"}, {"defaultName", "a.tlxc"}});
    ASSERT_TRUE(harness_->wait_for_panel());
    ASSERT_TRUE(harness_->platform().answer_file_panel(answer));
    EXPECT_EQ(harness_->answer_of(answers), rejected(text));
  }
}

// post sends the raw message, which allows texts that invoke would not form. Each kind of refusal
// has its own wording, and a command name in the wrong case counts as unknown.
TEST_F(HostCommands, TheBridgeRefusesWhatIsNoCallWithItsOwnTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "A call that is not JSON text was refused"},
      {R"({"args": {}})", "A call without a command name was refused"},
      {R"({"command": "nope", "args": {}})", "Command nope not found"},
      {R"({"command": "Save_Config", "args": {}})", "Command Save_Config not found"},
  };
  for (const auto& [message, text] : cases) {
    EXPECT_EQ(harness_->answer_of(harness_->post("main", message)), rejected(text)) << message;
  }
  EXPECT_TRUE(harness_->platform().shown_panels().empty());
}

// Finishing with a save still waiting must take its panel away and write no file.
TEST_F(HostCommands, QuittingAnswersAnOpenPanelAndShowsNoMore) {
  harness_->invoke("save_config", {{"content", "{}"}, {"defaultName", "a.tlxc"}});
  ASSERT_TRUE(harness_->wait_for_panel());
  harness_->finish();
  EXPECT_TRUE(harness_->platform().shown_panels().empty());
  EXPECT_TRUE(test::names_in(folder_.path()).empty());
}

// How the last save ended, for a page loaded again while it was under way.
TEST_F(HostCommands, SaveOutcomeIsNullBeforeAnySave) {
  EXPECT_EQ(harness_->answer_of(harness_->invoke("save_outcome")), resolved(nullptr));
}

// The outcome that save_outcome tells of a save that answered `answer`.
Json outcome_of(const test::Answer& answer) {
  // A cancelled save gives {"answer": null}, which differs from the bare null told before any
  // save.
  return {{answer.resolved ? "answer" : "error", answer.value}};
}

// Covers a written file, a cancel, a panel error, a folder that does not exist and a call refused
// for its arguments. They run in sequence on one harness, so each outcome must replace the one
// before.
TEST_F(HostCommands, SaveOutcomeTellsWhatTheLastSaveAnswered) {
  const auto saved = folder_.path() / "saved.tlxc";
  // The panel's answer (none: refused before any panel) and the save's.
  const std::pair<std::optional<shell::detail::FileAnswer>, test::Answer> cases[] = {
      {location_of(saved), resolved(saved.native())},
      {std::optional<shell::FileLocation>(), resolved(nullptr)},
      {std::unexpected(shell::Error{"The save panel gave no location"}),
       rejected("The save panel gave no location")},
      {location_of(folder_.path() / "gone" / "a.tlxc"),
       rejected("No such file or directory (os error 2)")},
      {std::nullopt, rejected(R"(missing argument "content" of command "save_config")")},
  };
  for (const auto& [panel_answer, expected] : cases) {
    // No panel answer at all means that the call must fail early, so content is left out. A cancel
    // is different: there the panel does answer, with an empty location.
    const auto args = panel_answer ? Json{{"content", "{}"}, {"defaultName", "a.tlxc"}}
                                   : Json{{"defaultName", "a.tlxc"}};
    const auto answers = harness_->invoke("save_config", args);
    if (panel_answer) {
      ASSERT_TRUE(harness_->wait_for_panel()) << expected;
      ASSERT_TRUE(harness_->platform().answer_file_panel(*panel_answer)) << expected;
    }
    const auto answer = harness_->answer_of(answers);
    ASSERT_TRUE(answer) << expected;
    EXPECT_EQ(answer->resolved, expected.resolved) << *answer;
    // Compared with the answer this very call gave, so the two accounts of one save cannot drift
    // apart.
    EXPECT_EQ(harness_->answer_of(harness_->invoke("save_outcome")), resolved(outcome_of(*answer)))
        << expected;
  }
}

// The question asked during a save stays open until that save ends, while other commands are
// answered in the meantime.
TEST_F(HostCommands, SaveOutcomeWaitsForASaveUnderWayAndHoldsUpNothingElse) {
  const auto saved = folder_.path() / "saved.tlxc";
  const auto saving =
      harness_->invoke("save_config", {{"content", "{}"}, {"defaultName", "a.tlxc"}});
  ASSERT_TRUE(harness_->wait_for_panel());
  const auto outcome = harness_->invoke("save_outcome");
  // This answer arrives while the panel is still open, so the waiting question does not block the
  // calls behind it.
  EXPECT_EQ(harness_->answer_of(harness_->invoke("start_file")), resolved(nullptr));
  // A save begun after the question has an outcome of its own.
  EXPECT_EQ(harness_->answer_of(
                harness_->invoke("save_config", {{"content", "{}"}, {"defaultName", "b.tlxc"}})),
            rejected("Another dialog is already open."));
  // By now the second save has ended with a refusal. The earlier question must not take that for
  // its answer, as it belongs to the save that was running when it was asked.
  EXPECT_TRUE(outcome->now().empty()) << "told before the save ended";

  ASSERT_TRUE(harness_->platform().answer_file_panel(location_of(saved)));
  // The question and the save itself report the same path, the question wrapped under "answer".
  EXPECT_EQ(harness_->answer_of(outcome), resolved({{"answer", saved.native()}}));
  EXPECT_EQ(harness_->answer_of(saving), resolved(saved.native()));
}

// The page's own questions and its closing of the window, with the host's
// grants.
TEST_F(HostCommands, TheLeaveQuestionReachesThePanelAsAskedAndAnswersTheButtonChosen) {
  // The three button fields are positions in the list, counted from 0: here Save is the default,
  // Cancel the way out and Close Without Saving the destructive one.
  const Json question = {{"text", "Save the configuration before closing?"},
                         {"secondaryText", "If you don't save, it is lost."},
                         {"buttons", {"Close Without Saving", "Cancel", "Save\u2026"}},
                         {"defaultButton", 2},
                         {"cancelButton", 1},
                         {"destructiveButton", 0}};
  // Tries the first button, the last one and a panel closed without a choice.
  for (const std::optional<std::size_t> chosen :
       {std::optional<std::size_t>(0), std::optional<std::size_t>(2),
        std::optional<std::size_t>()}) {
    const auto answers = harness_->invoke("dialog.ask", question);
    const auto panel = harness_->wait_for_panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->kind, ShownPanel::Kind::question);
    EXPECT_EQ(panel->parent, "main");
    EXPECT_EQ(panel->question.text, "Save the configuration before closing?");
    EXPECT_EQ(panel->question.secondary_text, "If you don't save, it is lost.");
    EXPECT_THAT(panel->question.buttons,
                ElementsAre("Close Without Saving", "Cancel", "Save\u2026"));
    EXPECT_EQ(panel->question.default_button, 2u);
    EXPECT_EQ(panel->question.cancel_button, 1u);
    EXPECT_EQ(panel->question.destructive_button, 0u);
    ASSERT_TRUE(harness_->platform().answer_question_panel(chosen));
    // Tests whether a button was chosen, not its number: button 0 must answer 0 and not null.
    EXPECT_EQ(harness_->answer_of(answers), resolved(chosen ? Json(*chosen) : Json()));
  }
}

// Quitting counts as pressing the cancel button, so the page gets its number, here 0, instead of
// being left without an answer. The answer can still be read after finish().
TEST_F(HostCommands, AQuestionOpenAtQuitAnswersItsCancelButton) {
  const auto answers = harness_->invoke(
      "dialog.ask", {{"text", "Go on?"}, {"buttons", {"Stop", "Go"}}, {"cancelButton", 0}});
  ASSERT_TRUE(harness_->wait_for_panel());
  harness_->finish();
  EXPECT_EQ(harness_->answer_of(answers), resolved(0));
}

TEST_F(HostCommands, ThePageClosesItsWindowWithoutBeingAsked) {
  const auto answers = harness_->invoke("window.close");
  EXPECT_EQ(harness_->answer_of(answers), resolved(nullptr));
  // The window may go a little after the call is answered, so the harness runs until none is open.
  EXPECT_TRUE(harness_->run_until([&] { return harness_->platform().open_windows().empty(); }));
}

// The host's grants with one of its own commands left out.
constexpr std::string_view kAllButSave[] = {"host:allow-open_config", "host:allow-start_file"};
// Covers the same windows as the host's own grants but lists two commands; save_config and
// dialog.message, both tried below, are not among them.
constexpr shell::Grant kGrantsButSave[] = {
    {.windows = host::kGrantedWindows, .permissions = kAllButSave}};

TEST(HostCommandGrants, AnUngrantedHostCommandIsRefusedLikeAnyOther) {
  // A copy, so the shared settings stay untouched. It is passed by pointer and declared before the
  // harness, so it outlives it.
  auto settings = host::kSettings;
  settings.grants = kGrantsButSave;
  const auto started = test::start_host<FakeHarness>({.settings = &settings});
  ASSERT_TRUE(started);
  auto& harness = *started;
  // defaultName is missing as well, yet the answer speaks of the grant: permission is checked
  // before the arguments are read.
  EXPECT_EQ(harness.answer_of(harness.invoke("save_config", {{"content", "{}"}})),
            rejected("Command save_config is not allowed in window main"));
  EXPECT_EQ(harness.answer_of(harness.invoke("dialog.message", {{"text", "hi"}})),
            rejected("Command dialog.message is not allowed in window main"));
  EXPECT_TRUE(harness.platform().shown_panels().empty());
  // A command that is on the list still works, so the refusals above come from the missing grants
  // and not from a harness that refuses everything.
  EXPECT_EQ(harness.answer_of(harness.invoke("start_file")), resolved(nullptr));
}

}  // namespace
