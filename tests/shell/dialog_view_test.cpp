/*
 * Drives dialogs from the fixture page and checks both what the user is shown and what the page
 * gets back. A test starts a page call without waiting for its answer, waits for the panel to
 * appear, presses, dismisses, cancels or chooses, and then reads the call's outcome. File panels
 * go through the host command "pick", which waits on a worker; messages and questions are called
 * on the dialog facility by the page, and the engine's alert, confirm and prompt are covered the
 * same way. Differences between platforms are asked of the harness as panel traits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "answers.hpp"
#include "files.hpp"
#include "fixture_commands.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;

using test::Panel;
using test::PanelTrait;

bool is_file_panel(const Panel& panel) { return panel.is_file_panel(); }
// A message, a question or a script dialog: a text and buttons.
bool is_message(const Panel& panel) { return panel.kind == Panel::Kind::message; }

using test::ask_open;
using test::ask_save;

// "pick" waits on a worker for the save panel, preset with the file name in
// its arguments, or with `panel: 'open'` for the open panel, starting in the
// folder in its arguments; it answers with the chosen path or null. Every
// answer of the facility is also kept in `answers`.
constexpr shell::PageCommand kPick[] = {{"pick"}};

shell::CommandHandler picker(std::shared_ptr<test::Answers> answers) {
  // The handler holds its own reference to the record, and so does each task, so a worker that
  // answers after the harness has gone still has somewhere to write.
  return [answers](shell::Invocation invocation) {
    if (invocation.command != "pick") return shell::Handled::no;
    // The wait has to leave the main thread: the facility refuses to wait there, and the panel
    // needs that thread's loop to be shown and answered.
    shell::run_as_task(std::move(invocation), [answers](shell::Invocation inv) {
      auto* dialog = inv.app.facility<shell::DialogFacility>();
      // A missing "panel", or one other than "open", means the save panel.
      const auto ask = inv.args.value("panel", "save") == "open" ? ask_open : ask_save;
      auto location = ask(*dialog, inv.args);
      if (!location) {
        answers->add(test::rejected(location.error().message));
        return std::move(inv.responder).reject(location.error().message);
      }
      // The result has two layers. A failed one was rejected above; an empty optional inside a
      // good one means the user cancelled and stays null; otherwise the path is the answer.
      Json result = nullptr;
      if (*location) result = (*location)->to_path().value().string();
      // Noted before the responder is used, so the record does not depend on a page being there to
      // receive the answer.
      answers->add(test::resolved(result));
      std::move(inv.responder).resolve(result);
    });
    return shell::Handled::yes;
  };
}

// Starts a fresh application with the dialog facility and "pick" for each test. start_call() and
// outcome() belong together: the call stays pending in the page while the test deals with the
// panel, and outcome() then reads how it ended. A fatal failure in SetUp() keeps the test body
// from running, so the tests use harness_ unchecked.
class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    shell::AppBuilder builder;
    builder.register_facility(shell::make_dialog_facility())
        .command_handler(kPick, picker(answers_));
    auto harness =
        test::Harness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
    ASSERT_TRUE(harness) << harness.error().message;
    harness_ = std::move(*harness);
  }

  void start_call(const std::string& call) { test::start_call(*harness_, call); }
  Json outcome() { return test::call_outcome(*harness_); }

  // The panel, once it takes answers.
  std::optional<Panel> panel(bool (*kind)(const Panel&)) { return harness_->wait_for_panel(kind); }

  bool has(PanelTrait trait) const { return harness_->panel_traits().has(trait); }

  // Whether the shown panel is modal for the window.
  void expect_modal_for_the_window(const Panel& panel) {
    EXPECT_EQ(panel.window, "main");
    EXPECT_TRUE(panel.modal);
  }

  // Shared with the handler and its tasks, because a released worker may add its answer after
  // harness_ is gone.
  std::shared_ptr<test::Answers> answers_ = std::make_shared<test::Answers>();
  std::unique_ptr<test::Harness> harness_;
};

TEST_F(DialogTest, APageMessageIsAModalPanelOfTheWindow) {
  start_call("__HOST__.dialog.message('Saved, more or less')");
  const auto message = panel(is_message);
  ASSERT_TRUE(message);
  expect_modal_for_the_window(*message);
  EXPECT_EQ(message->text, "Saved, more or less");
  harness_->press(*message, "OK");
  EXPECT_EQ(outcome(), test::ok(nullptr));
}

TEST_F(DialogTest, AWorkerWaitsForTheSavePanelAndGetsTheChosenPath) {
  const auto folder = std::filesystem::temp_directory_path();
  start_call("__HOST__.core.invoke('pick', { name: 'global-config.tlxc' })");
  const auto chooser = panel(is_file_panel);
  ASSERT_TRUE(chooser);
  expect_modal_for_the_window(*chooser);
  // How it asks before replacing a file is the layer's own: SavePanel.* of tests/gtk.
  EXPECT_EQ(chooser->kind, Panel::Kind::save);
  EXPECT_EQ(chooser->name, "global-config.tlxc");
  // The space in the name shows that the location's URI form is undone by to_path(): the page must
  // get the space back, not %20.
  ASSERT_TRUE(harness_->choose_file(*chooser, folder / "chosen name.tlxc"));
  EXPECT_EQ(outcome(), test::ok((folder / "chosen name.tlxc").string()));
}

TEST_F(DialogTest, AWorkerWaitsForTheOpenPanelAndGetsTheChosenFile) {
  const test::TempFolder folder;
  // The name holds a space and a u-umlaut written as its two UTF-8 bytes, so both have to survive
  // the way through the location and the JSON answer.
  const auto path = folder.path() / "B\xC3\xBCro config.plist";
  test::write_file(path, "<plist/>");
  // Dumping the folder as JSON quotes and escapes it, which makes it a valid string literal inside
  // the script.
  start_call("__HOST__.core.invoke('pick', { panel: 'open', folder: " +
             Json(folder.path().native()).dump() + " })");
  const auto chooser = panel(is_file_panel);
  ASSERT_TRUE(chooser);
  expect_modal_for_the_window(*chooser);
  EXPECT_EQ(chooser->kind, Panel::Kind::open);
  EXPECT_FALSE(chooser->multiple);
  const auto traits = harness_->panel_traits();
  // Both sides pass through filters_as_offered() with the same traits, so a platform's own way of
  // offering filters does not count as a difference. The expected list repeats the one set in
  // ask_open().
  EXPECT_EQ(test::filters_as_offered(traits, chooser->filters),
            test::filters_as_offered(
                traits, {{"Configuration documents", {"tlxc", "plist"}}, {"All files", {}}}));
  EXPECT_EQ(chooser->folder, folder.path().native());
  ASSERT_TRUE(harness_->choose_file(*chooser, path));
  EXPECT_EQ(outcome(), test::ok(path.native()));
}

// The save and the open panel, as a worker asks for them.
struct PanelKind {
  const char* name;
  const char* call;  // page script that shows it through "pick"
};
using test::PrintTo;

const PanelKind kPanelKinds[] = {
    {"save", "__HOST__.core.invoke('pick', { name: 'ios-app-config.plist' })"},
    {"open", "__HOST__.core.invoke('pick', { panel: 'open' })"},
};

class FilePanelTest : public DialogTest, public testing::WithParamInterface<PanelKind> {};

// Cancelling is an answer, not a failure: the call resolves with null, and is not rejected.
TEST_P(FilePanelTest, CancellingThePanelAnswersNull) {
  start_call(GetParam().call);
  const auto chooser = panel(is_file_panel);
  ASSERT_TRUE(chooser);
  harness_->cancel(*chooser);
  EXPECT_EQ(outcome(), test::ok(nullptr));
}

TEST_P(FilePanelTest, QuittingWhileThePanelIsOpenReleasesTheWorker) {
  start_call(GetParam().call);
  ASSERT_TRUE(panel(is_file_panel));
  harness_.reset();  // must not wait for ever on the worker
  // The released worker answers in its own time, which a loaded machine can
  // put after the reset has returned.
  EXPECT_EQ(answers_->wait_for(1),
            (std::vector{test::rejected("The application quit before the panel was answered")}));
}

// What a message panel shows: its title, texts and buttons in order.
struct ShownQuestion {
  std::string title;
  std::string text;
  std::string secondary_text;
  std::vector<std::string> buttons;
  // Lets one EXPECT_EQ compare title, texts and button order together; PrintTo() below makes a
  // mismatch readable.
  bool operator==(const ShownQuestion&) const = default;
};

void PrintTo(const ShownQuestion& shown, std::ostream* os) {
  *os << '"' << shown.title << "\" \"" << shown.text << "\" \"" << shown.secondary_text << "\" [";
  for (const auto& button : shown.buttons) *os << " \"" << button << '"';
  *os << " ]";
}

// Takes over the labels alone. The buttons' roles, such as destructive or default, are left to the
// tests to check on the panel itself.
ShownQuestion shown_question(const Panel& panel) {
  ShownQuestion shown{panel.title, panel.text, panel.secondary_text, {}};
  for (const auto& button : panel.buttons) shown.buttons.push_back(button.label);
  return shown;
}

// What of a question the platform shows as asked: no title without
// PanelTrait::message_title, the buttons in an order of its own without
// PanelTrait::button_order.
ShownQuestion as_shown(test::PanelTraits traits, ShownQuestion question) {
  if (!traits.has(PanelTrait::message_title)) question.title.clear();
  // Sorting drops the order but still catches a missing, extra or renamed button. It works because
  // both the shown and the expected question go through here: Throw_Away, Cancel, Keep… becomes
  // Cancel, Keep…, Throw_Away on both sides.
  if (!traits.has(PanelTrait::button_order)) std::ranges::sort(question.buttons);
  return question;
}

// The pointer leads into panel.buttons, so it holds only as long as that panel does; null means
// that no button has the label.
const test::PanelButton* button(const Panel& panel, std::string_view label) {
  const auto found = std::ranges::find(panel.buttons, label, &test::PanelButton::label);
  return found == panel.buttons.end() ? nullptr : &*found;
}

// The three indices count from 0 in the list of buttons: Keep… is the default, Cancel the cancel
// button and Throw_Away the destructive one. The underscore must show as it is, although a toolkit
// such as GTK can read it as a mnemonic mark.
constexpr char kQuestion[] =
    "__HOST__.dialog.ask({ text: 'Keep the draft?', secondaryText: 'It goes otherwise.',"
    " buttons: ['Throw_Away', 'Cancel', 'Keep\u2026'], defaultButton: 2, cancelButton: 1,"
    " destructiveButton: 0 })";

TEST_F(DialogTest, AQuestionIsAModalPanelTitledByTheApplicationWithItsButtonsInOrder) {
  start_call(kQuestion);
  const auto question = panel(is_message);
  ASSERT_TRUE(question);
  expect_modal_for_the_window(*question);
  const auto traits = harness_->panel_traits();
  // The page gives no title, so the expected one is the application's name.
  EXPECT_EQ(as_shown(traits, shown_question(*question)),
            as_shown(traits, {"Shell Fixture",
                              "Keep the draft?",
                              "It goes otherwise.",
                              {"Throw_Away", "Cancel", "Keep\u2026"}}));
  const auto* throw_away = button(*question, "Throw_Away");
  const auto* cancel = button(*question, "Cancel");
  const auto* keep = button(*question, "Keep\u2026");
  // Stops here when a label is not found, as the checks below dereference all three.
  ASSERT_TRUE(throw_away && cancel && keep);
  EXPECT_TRUE(throw_away->destructive);
  EXPECT_FALSE(cancel->destructive || cancel->suggested);
  EXPECT_TRUE(keep->suggested);
  EXPECT_TRUE(keep->is_default);
  if (has(PanelTrait::focused_default)) {
    EXPECT_TRUE(keep->focused);
  }
  harness_->press(*question, "Throw_Away");
  // The answer is the button's index in the page's own list, here 0, whatever order the platform
  // shows the buttons in.
  EXPECT_EQ(outcome(), test::ok(0));
}

// Asks the same question four times in one window, each time answered differently. Escape has to
// give 1, the same as pressing Cancel, because the question names button 1 as its cancelButton.
TEST_F(DialogTest, AQuestionAnswersTheButtonChosenAndEscapeItsCancelButton) {
  struct Case {
    const char* what;
    const char* button;  // Escape when null
    Json answer;
  };
  const Case cases[] = {
      {"the first button", "Throw_Away", 0},
      {"the cancel button", "Cancel", 1},
      {"the default button", "Keep\u2026", 2},
      {"Escape", nullptr, 1},
  };
  for (const auto& [what, button, answer] : cases) {
    start_call(kQuestion);
    const auto question = panel(is_message);
    ASSERT_TRUE(question) << what;
    if (button) {
      harness_->press(*question, button);
    } else {
      harness_->dismiss(*question);
    }
    EXPECT_EQ(outcome(), test::ok(answer)) << what;
    // The next round must not start while this panel is still up: a new question would be refused
    // because a dialog is open, or panel() could find the old one.
    harness_->run_until([&] { return !harness_->has_panel(Panel::Kind::message, true); });
  }
}

// With no cancelButton there is no index to stand for Escape, so the answer is null. Platforms
// without this trait skip the test.
TEST_F(DialogTest, EscapeAnswersNullToAQuestionWithoutACancelButton) {
  if (!has(PanelTrait::escape_without_cancel)) {
    GTEST_SKIP() << test::missing_reason(PanelTrait::escape_without_cancel);
  }
  start_call("__HOST__.dialog.ask({ text: 'Go on?', buttons: ['Stop', 'Go'] })");
  const auto question = panel(is_message);
  ASSERT_TRUE(question);
  harness_->dismiss(*question);
  EXPECT_EQ(outcome(), test::ok(nullptr));
}

TEST_F(DialogTest, AQuestionThatCannotBeShownIsRefusedWithoutAPanel) {
  const auto buttons = "The argument \"buttons\" must be a list of one or more texts";
  struct Case {
    const char* args;
    const char* error;
  };
  // The first three rows break the list itself: absent, empty, or with an entry that is no text.
  // The index rows have one button, so 0 is the single valid index: 1 is just past the end, -1
  // lies before the start, and 'OK' is a label where an index is needed.
  const Case cases[] = {
      {"{ text: 'Go on?' }", buttons},
      {"{ text: 'Go on?', buttons: [] }", buttons},
      {"{ text: 'Go on?', buttons: ['OK', 2] }", buttons},
      {"{ text: 7, buttons: ['OK'] }", "The argument \"text\" must be a text"},
      {"{ text: 'Go on?', buttons: ['OK'], defaultButton: 1 }",
       "The argument \"defaultButton\" must be the index of one of the buttons"},
      {"{ text: 'Go on?', buttons: ['OK'], cancelButton: -1 }",
       "The argument \"cancelButton\" must be the index of one of the buttons"},
      {"{ text: 'Go on?', buttons: ['OK'], destructiveButton: 'OK' }",
       "The argument \"destructiveButton\" must be the index of one of the buttons"},
  };
  for (const auto& [args, error] : cases) {
    EXPECT_EQ(test::invoke_source(*harness_, "dialog.ask", args), test::error(error)) << args;
  }
  // Arguments are checked before anything is shown, so none of the refused calls may leave a panel
  // behind.
  EXPECT_FALSE(harness_->has_panel(Panel::Kind::message, true));
}

// A second dialog is not queued behind the first but refused at once, while the message is still
// open and unanswered.
TEST_F(DialogTest, AQuestionWaitsForNoOtherPanelOfItsWindow) {
  start_call("__HOST__.dialog.message('Saved, more or less')");
  ASSERT_TRUE(panel(is_message));
  EXPECT_EQ(test::invoke_source(*harness_, "dialog.ask", "{ text: 'Go on?', buttons: ['Go'] }"),
            test::error("Another dialog is already open."));
}

TEST_F(DialogTest, QuittingWhileAQuestionIsOpenAnswersItsCancelButton) {
  start_call(kQuestion);
  ASSERT_TRUE(panel(is_message));
  auto* dialog = harness_->handle().facility<shell::DialogFacility>();
  ASSERT_TRUE(dialog);
  // Shuts down the facility alone and keeps the harness, so the page is still there to receive the
  // answer: 1, the index of Cancel.
  dialog->shutdown();
  EXPECT_EQ(outcome(), test::ok(1));
}

// The engine's own script dialogs, as the page opens them.
struct ScriptDialogCase {
  const char* name;
  const char* call;  // answers once the dialog is answered
  std::vector<std::string> buttons;
  const char* button;  // the one pressed; Escape when null
  const char* typed;   // into a prompt's field, when not null
  Json answer;
};

class ScriptDialogTest : public DialogTest, public testing::WithParamInterface<ScriptDialogCase> {};

// Opens the script dialog from a timer, answers it as the case says and compares what the page's
// function returned. The title must be the application's, and the dialog's texts must not give
// away where the page comes from.
TEST_P(ScriptDialogTest, IsShownAsTheApplicationsOwnDialogWithoutThePagesAddress) {
  const auto& dialog_case = GetParam();
  // Later, so that starting the call has answered before the dialog holds
  // the page up.
  start_call(std::string("new Promise((done) => setTimeout(() => done(") + dialog_case.call +
             "), 300))");
  const auto dialog = panel(is_message);
  ASSERT_TRUE(dialog);
  expect_modal_for_the_window(*dialog);
  const auto traits = harness_->panel_traits();
  // The secondary text is compared with itself, which leaves it open here; the loop below still
  // searches the dialog's texts.
  EXPECT_EQ(as_shown(traits, shown_question(*dialog)),
            as_shown(traits, {"Shell Fixture", "Proceed with care", dialog->secondary_text,
                              dialog_case.buttons}));
  // Without a text the loop would check nothing and the test would pass for no reason.
  EXPECT_FALSE(dialog->texts.empty());
  for (const auto& text : dialog->texts) {
    EXPECT_EQ(text.find("gcw:"), std::string::npos) << text;
    EXPECT_EQ(text.find("JavaScript"), std::string::npos) << text;
  }
  // The field must first hold the prompt's default text; only then is it overwritten, so a typed
  // answer cannot be mistaken for the default.
  if (dialog_case.typed) {
    ASSERT_TRUE(dialog->field);
    EXPECT_EQ(*dialog->field, "as it was");
    harness_->fill_field(*dialog, dialog_case.typed);
  }
  if (dialog_case.button) {
    harness_->press(*dialog, dialog_case.button);
  } else {
    harness_->dismiss(*dialog);
  }
  EXPECT_EQ(outcome(), test::ok(dialog_case.answer));
}

// alert() returns nothing, so the comma expression gives 'shown' once it is over. Escape on a
// confirm counts as Cancel, hence false. PromptCancel types a text first to show that cancelling
// drops it and answers null.
const ScriptDialogCase kScriptDialogs[] = {
    {"Alert", "(window.alert('Proceed with care'), 'shown')", {"OK"}, "OK", nullptr, "shown"},
    {"ConfirmOk", "window.confirm('Proceed with care')", {"Cancel", "OK"}, "OK", nullptr, true},
    {"ConfirmCancel",
     "window.confirm('Proceed with care')",
     {"Cancel", "OK"},
     "Cancel",
     nullptr,
     false},
    {"ConfirmEscape",
     "window.confirm('Proceed with care')",
     {"Cancel", "OK"},
     nullptr,
     nullptr,
     false},
    {"PromptOk",
     "window.prompt('Proceed with care', 'as it was')",
     {"Cancel", "OK"},
     "OK",
     "typed",
     "typed"},
    {"PromptCancel",
     "window.prompt('Proceed with care', 'as it was')",
     {"Cancel", "OK"},
     "Cancel",
     "typed",
     nullptr},
};

// The case's name becomes part of the test's name, where GoogleTest accepts letters and digits but
// no spaces, and it must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Page, ScriptDialogTest, testing::ValuesIn(kScriptDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Panels, FilePanelTest, testing::ValuesIn(kPanelKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
