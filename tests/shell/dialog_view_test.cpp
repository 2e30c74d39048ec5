#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "answers.hpp"
#include "files.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk/gobject_ptr.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"
#include "shown_widgets.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;

bool is_file_chooser(GtkWindow* window) { return GTK_IS_FILE_CHOOSER_DIALOG(window); }
bool is_message(GtkWindow* window) { return GTK_IS_MESSAGE_DIALOG(window); }

using FileAnswer = shell::Result<std::optional<shell::FileLocation>>;

FileAnswer ask_save(shell::DialogFacility& dialog, const Json& args) {
  shell::SaveRequest request;
  request.file_name = args.value("name", "");
  return dialog.save(std::move(request));
}

FileAnswer ask_open(shell::DialogFacility& dialog, const Json& args) {
  shell::OpenRequest request;
  request.filters = {{"Configuration documents", {"tlxc", "plist"}}, {"All files", {}}};
  if (args.contains("folder")) request.directory = args["folder"].get<std::string>();
  return dialog.open(std::move(request));
}

// "pick" waits on a worker for the save panel, preset with the file name in
// its arguments, or with `panel: 'open'` for the open panel, starting in the
// folder in its arguments; it answers with the chosen path or null. Every
// answer of the facility is also kept in `answers`.
constexpr shell::PageCommand kPick[] = {{"pick"}};

shell::CommandHandler picker(std::shared_ptr<test::Answers> answers) {
  return [answers](shell::Invocation invocation) {
    if (invocation.command != "pick") return shell::Handled::no;
    shell::run_as_task(std::move(invocation), [answers](shell::Invocation inv) {
      auto* dialog = inv.app.facility<shell::DialogFacility>();
      const auto ask = inv.args.value("panel", "save") == "open" ? ask_open : ask_save;
      auto location = ask(*dialog, inv.args);
      if (!location) {
        answers->add(test::rejected(location.error().message));
        return std::move(inv.responder).reject(location.error().message);
      }
      Json result = nullptr;
      if (*location) result = (*location)->to_path().value().string();
      answers->add(test::resolved(result));
      std::move(inv.responder).resolve(result);
    });
    return shell::Handled::yes;
  };
}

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

  GtkWindow* panel(bool (*kind)(GtkWindow*)) {
    auto* found = harness_->wait_for_toplevel(kind);
    // The panel takes a moment after it maps before it acts on an answer.
    harness_->run_for(500ms);
    return found;
  }

  std::shared_ptr<test::Answers> answers_ = std::make_shared<test::Answers>();
  std::unique_ptr<test::Harness> harness_;
};

TEST_F(DialogTest, APageMessageIsAModalPanelOfTheWindow) {
  start_call("__HOST__.dialog.message('Saved, more or less')");
  auto* message = panel(is_message);
  ASSERT_TRUE(message);
  EXPECT_EQ(gtk_window_get_transient_for(message), harness_->window("main"));
  EXPECT_TRUE(gtk_window_get_modal(message));
  gchar* text = nullptr;
  g_object_get(message, "text", &text, nullptr);
  const shell::gtk::GCharPtr owned_text(text);
  EXPECT_STREQ(text, "Saved, more or less");
  gtk_dialog_response(GTK_DIALOG(message), GTK_RESPONSE_OK);
  EXPECT_EQ(outcome(), test::ok(nullptr));
}

TEST_F(DialogTest, AWorkerWaitsForTheSavePanelAndGetsTheChosenPath) {
  const auto folder = std::filesystem::temp_directory_path();
  start_call("__HOST__.core.invoke('pick', { name: 'global-config.tlxc' })");
  auto* chooser = panel(is_file_chooser);
  ASSERT_TRUE(chooser);
  EXPECT_EQ(gtk_window_get_transient_for(chooser), harness_->window("main"));
  EXPECT_TRUE(gtk_window_get_modal(chooser));
  // The panel asks itself, about the name as it is written.
  EXPECT_FALSE(gtk_file_chooser_get_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser)));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)), GTK_FILE_CHOOSER_ACTION_SAVE);
  const shell::gtk::GCharPtr name(gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser)));
  EXPECT_STREQ(name.get(), "global-config.tlxc");
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "chosen name.tlxc");
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(outcome(), test::ok((folder / "chosen name.tlxc").string()));
}

TEST_F(DialogTest, AWorkerWaitsForTheOpenPanelAndGetsTheChosenFile) {
  const test::TempFolder folder;
  const auto path = folder.path() / "B\xC3\xBCro config.plist";
  test::write_file(path, "<plist/>");
  start_call("__HOST__.core.invoke('pick', { panel: 'open', folder: " +
             Json(folder.path().native()).dump() + " })");
  auto* window = panel(is_file_chooser);
  ASSERT_TRUE(window);
  auto* chooser = GTK_FILE_CHOOSER(window);
  EXPECT_EQ(gtk_window_get_transient_for(window), harness_->window("main"));
  EXPECT_TRUE(gtk_window_get_modal(window));
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(chooser));
  EXPECT_EQ(test::chooser_filters(chooser),
            (std::vector<test::ChooserFilter>{{"Configuration documents", {"*.tlxc", "*.plist"}},
                                              {"All files", {"*"}}}));
  const shell::gtk::GCharPtr started_in(gtk_file_chooser_get_current_folder(chooser));
  EXPECT_STREQ(started_in.get(), folder.path().c_str());
  ASSERT_TRUE(gtk_file_chooser_select_filename(chooser, path.c_str()));
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(outcome(), test::ok(path.native()));
}

// The save and the open panel, as a worker asks for them.
struct PanelKind {
  const char* name;  // as the panel's texts name it: "The save panel …"
  const char* call;  // page script that shows it through "pick"
  FileAnswer (*ask)(shell::DialogFacility&, const Json& args);
};
using test::PrintTo;

const PanelKind kPanelKinds[] = {
    {"save", "__HOST__.core.invoke('pick', { name: 'ios-app-config.plist' })", ask_save},
    {"open", "__HOST__.core.invoke('pick', { panel: 'open' })", ask_open},
};

class FilePanelTest : public DialogTest, public testing::WithParamInterface<PanelKind> {};

TEST_P(FilePanelTest, CancellingThePanelAnswersNull) {
  start_call(GetParam().call);
  auto* chooser = panel(is_file_chooser);
  ASSERT_TRUE(chooser);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(outcome(), test::ok(nullptr));
}

TEST_P(FilePanelTest, TheMainThreadCannotWaitForThePanel) {
  auto* dialog = harness_->handle().facility<shell::DialogFacility>();
  ASSERT_TRUE(dialog);
  const auto location = GetParam().ask(*dialog, Json::object());
  ASSERT_FALSE(location);
  EXPECT_EQ(location.error().message, "The " + std::string(GetParam().name) +
                                          " panel cannot be waited for on the main thread");
  EXPECT_FALSE(std::ranges::any_of(test::Harness::toplevels(), [](GtkWindow* window) {
    return is_file_chooser(window) && gtk_widget_get_mapped(GTK_WIDGET(window));
  }));
}

TEST_P(FilePanelTest, QuittingWhileThePanelIsOpenReleasesTheWorker) {
  start_call(GetParam().call);
  ASSERT_TRUE(panel(is_file_chooser));
  harness_.reset();  // must not wait for ever on the worker
  // The released worker answers in its own time, which a loaded machine can
  // put after the reset has returned.
  EXPECT_EQ(answers_->wait_for(1),
            (std::vector{test::rejected("The application quit before the panel was answered")}));
}

TEST_P(FilePanelTest, APanelStillQueuedWhenTheApplicationQuitsIsNeverShown) {
  auto* dialog = harness_->handle().facility<shell::DialogFacility>();
  std::atomic<bool> asking = false;
  std::optional<FileAnswer> answer;
  std::thread worker([&] {
    asking = true;
    answer = GetParam().ask(*dialog, Json::object());
  });
  // The main loop is not turned, so the panel's work stays queued.
  while (!asking) std::this_thread::yield();
  std::this_thread::sleep_for(200ms);
  harness_->finish();
  worker.join();
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error().message, "The application quit before the " +
                                         std::string(GetParam().name) + " panel was answered");
  EXPECT_FALSE(std::ranges::any_of(test::Harness::toplevels(), is_file_chooser));
}

// What a message dialog shows: its title, texts and buttons in order.
struct ShownQuestion {
  std::string title;
  std::string text;
  std::string secondary_text;
  std::vector<std::string> buttons;
  bool operator==(const ShownQuestion&) const = default;
};

void PrintTo(const ShownQuestion& shown, std::ostream* os) {
  *os << '"' << shown.title << "\" \"" << shown.text << "\" \"" << shown.secondary_text << "\" [";
  for (const auto& button : shown.buttons) *os << " \"" << button << '"';
  *os << " ]";
}

std::string text_property(GtkWindow* dialog, const char* name) {
  gchar* text = nullptr;
  g_object_get(dialog, name, &text, nullptr);
  const shell::gtk::GCharPtr owned(text);
  return text ? text : "";
}

// The dialog's buttons, in the order shown.
std::vector<GtkWidget*> dialog_buttons(GtkWindow* dialog) {
  for (gint response : {0, 1}) {
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
    if (button) return test::children(gtk_widget_get_parent(button));
  }
  return {};
}

ShownQuestion shown_question(GtkWindow* dialog) {
  ShownQuestion shown{gtk_window_get_title(dialog) ? gtk_window_get_title(dialog) : "",
                      text_property(dialog, "text"),
                      text_property(dialog, "secondary-text"),
                      {}};
  for (GtkWidget* button : dialog_buttons(dialog)) {
    shown.buttons.emplace_back(gtk_button_get_label(GTK_BUTTON(button)));
  }
  return shown;
}

bool has_style(GtkWidget* widget, const char* style) {
  return gtk_style_context_has_class(gtk_widget_get_style_context(widget), style);
}

constexpr char kQuestion[] =
    "__HOST__.dialog.ask({ text: 'Keep the draft?', secondaryText: 'It goes otherwise.',"
    " buttons: ['Throw_Away', 'Cancel', 'Keep\u2026'], defaultButton: 2, cancelButton: 1,"
    " destructiveButton: 0 })";

TEST_F(DialogTest, AQuestionIsAModalPanelTitledByTheApplicationWithItsButtonsInOrder) {
  start_call(kQuestion);
  auto* question = panel(is_message);
  ASSERT_TRUE(question);
  EXPECT_EQ(gtk_window_get_transient_for(question), harness_->window("main"));
  EXPECT_TRUE(gtk_window_get_modal(question));
  EXPECT_EQ(shown_question(question), (ShownQuestion{"Shell Fixture",
                                                     "Keep the draft?",
                                                     "It goes otherwise.",
                                                     {"Throw_Away", "Cancel", "Keep\u2026"}}));
  const auto buttons = dialog_buttons(question);
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_TRUE(has_style(buttons[0], "destructive-action"));
  EXPECT_FALSE(has_style(buttons[1], "destructive-action") ||
               has_style(buttons[1], "suggested-action"));
  EXPECT_TRUE(has_style(buttons[2], "suggested-action"));
  EXPECT_TRUE(gtk_widget_has_default(buttons[2]));
  EXPECT_EQ(gtk_window_get_focus(question), buttons[2]);
  gtk_dialog_response(GTK_DIALOG(question), 0);
  EXPECT_EQ(outcome(), test::ok(0));
}

TEST_F(DialogTest, AQuestionAnswersTheButtonChosenAndEscapeItsCancelButton) {
  const std::string without_cancel =
      "__HOST__.dialog.ask({ text: 'Go on?', buttons: ['Stop', 'Go'] })";
  struct Case {
    const char* what;
    std::string call;
    gint response;
    Json answer;
  };
  const Case cases[] = {
      {"the first button", kQuestion, 0, 0},
      {"the cancel button", kQuestion, 1, 1},
      {"the default button", kQuestion, 2, 2},
      {"Escape", kQuestion, GTK_RESPONSE_DELETE_EVENT, 1},
      {"Escape without a cancel button", without_cancel, GTK_RESPONSE_DELETE_EVENT, nullptr},
  };
  for (const auto& [what, call, response, answer] : cases) {
    start_call(call);
    auto* question = panel(is_message);
    ASSERT_TRUE(question) << what;
    gtk_dialog_response(GTK_DIALOG(question), response);
    EXPECT_EQ(outcome(), test::ok(answer)) << what;
    harness_->run_until([&] { return !gtk_widget_get_mapped(GTK_WIDGET(question)); });
  }
}

TEST_F(DialogTest, AQuestionThatCannotBeShownIsRefusedWithoutAPanel) {
  const auto buttons = "The argument \"buttons\" must be a list of one or more texts";
  struct Case {
    const char* args;
    const char* error;
  };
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
  EXPECT_FALSE(std::ranges::any_of(test::Harness::toplevels(), [](GtkWindow* window) {
    return is_message(window) && gtk_widget_get_mapped(GTK_WIDGET(window));
  }));
}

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
  dialog->shutdown();
  EXPECT_EQ(outcome(), test::ok(1));
}

// The engine's own script dialogs, as the page opens them.
struct ScriptDialogCase {
  const char* name;
  const char* call;  // answers once the dialog is answered
  std::vector<std::string> buttons;
  gint response;
  const char* typed;  // into a prompt's field, when not null
  Json answer;
};

class ScriptDialogTest : public DialogTest, public testing::WithParamInterface<ScriptDialogCase> {};

TEST_P(ScriptDialogTest, IsShownAsTheApplicationsOwnDialogWithoutThePagesAddress) {
  const auto& dialog_case = GetParam();
  // Later, so that starting the call has answered before the dialog holds
  // the page up.
  start_call(std::string("new Promise((done) => setTimeout(() => done(") + dialog_case.call +
             "), 300))");
  auto* dialog = panel(is_message);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(gtk_window_get_transient_for(dialog), harness_->window("main"));
  EXPECT_TRUE(gtk_window_get_modal(dialog));
  const auto shown = shown_question(dialog);
  EXPECT_EQ(shown.title, "Shell Fixture");
  EXPECT_EQ(shown.text, "Proceed with care");
  EXPECT_EQ(shown.buttons, dialog_case.buttons);
  for (const auto& text : test::shown_texts(GTK_WIDGET(dialog))) {
    EXPECT_EQ(text.find("gcw:"), std::string::npos) << text;
    EXPECT_EQ(text.find("JavaScript"), std::string::npos) << text;
  }
  if (dialog_case.typed) {
    auto* entry = test::find_widget(GTK_WIDGET(dialog), GTK_TYPE_ENTRY);
    ASSERT_TRUE(entry);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "as it was");
    gtk_entry_set_text(GTK_ENTRY(entry), dialog_case.typed);
  }
  gtk_dialog_response(GTK_DIALOG(dialog), dialog_case.response);
  EXPECT_EQ(outcome(), test::ok(dialog_case.answer));
}

const ScriptDialogCase kScriptDialogs[] = {
    {"Alert", "(window.alert('Proceed with care'), 'shown')", {"OK"}, 1, nullptr, "shown"},
    {"ConfirmOk", "window.confirm('Proceed with care')", {"Cancel", "OK"}, 1, nullptr, true},
    {"ConfirmCancel", "window.confirm('Proceed with care')", {"Cancel", "OK"}, 0, nullptr, false},
    {"ConfirmEscape",
     "window.confirm('Proceed with care')",
     {"Cancel", "OK"},
     GTK_RESPONSE_DELETE_EVENT,
     nullptr,
     false},
    {"PromptOk",
     "window.prompt('Proceed with care', 'as it was')",
     {"Cancel", "OK"},
     1,
     "typed",
     "typed"},
    {"PromptCancel",
     "window.prompt('Proceed with care', 'as it was')",
     {"Cancel", "OK"},
     0,
     "typed",
     nullptr},
};

INSTANTIATE_TEST_SUITE_P(Page, ScriptDialogTest, testing::ValuesIn(kScriptDialogs),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Panels, FilePanelTest, testing::ValuesIn(kPanelKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
