// Unsaved changes from end to end in the host as it ships, on the packed page:
// closing, Start Over and Save… on the File menu's keys, the question asked
// in the program's own dialog, answered with the keyboard of the X server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files.hpp"
#include "shown_widgets.hpp"
#include "wizard.hpp"

namespace {

namespace fs = std::filesystem;
using namespace test;
using namespace std::chrono_literals;

// Drives the wizard through X key events, and in one test a direct GTK close request, then checks
// which GTK dialogs appear and what the page shows. The free functions recognise mapped dialogs
// and read their texts and buttons. The fixture owns one running wizard and supplies the usual
// path: enter answers, send a shortcut to the main window, wait for the question, answer it by
// keyboard. That order matters, because without unsaved answers no question appears. Each outcome
// is then read from the window's presence, the active step, the page's status or the saved file.
constexpr char kProgram[] = "Tunnelix Global Config Wizard";

// Being mapped is part of the test, so a message dialog that exists but is not on screen does not
// count as a question.
bool is_question(GtkWindow* window) {
  return GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window));
}

bool is_file_chooser(GtkWindow* window) {
  return GTK_IS_FILE_CHOOSER_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window));
}

bool question_shown() { return std::ranges::any_of(GtkHarness::toplevels(), is_question); }

// g_object_get hands back a newly allocated string, which owned frees on return, after the result
// has been copied from it. A null property reads as an empty string.
std::string text_property(GtkWindow* dialog, const char* name) {
  gchar* text = nullptr;
  g_object_get(dialog, name, &text, nullptr);
  const shell::gtk::GCharPtr owned(text);
  return text ? text : "";
}

// Finds the button row through the button for response 0, then lists its siblings in the
// container's order. Without such a button the list is empty, which fails a comparison with the
// expected labels.
std::vector<std::string> button_labels(GtkWindow* dialog) {
  GtkWidget* first = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), 0);
  std::vector<std::string> labels;
  if (!first) return labels;
  for (GtkWidget* button : children(gtk_widget_get_parent(first))) {
    labels.emplace_back(gtk_button_get_label(GTK_BUTTON(button)));
  }
  return labels;
}

TEST(NothingUnsaved, EachWayOfClosingClosesAtOnce) {
  for (const char* keys : {"ctrl+w", "ctrl+q"}) {
    Wizard wizard;
    // One xdotool call does both: --sync holds the key back until the focus has reached the
    // window, so the shortcut cannot land elsewhere.
    wizard.x("windowfocus", "--sync", x_window(wizard.harness().gtk_window("main")), "key",
             "--clearmodifiers", keys);
    EXPECT_TRUE(
        wizard.harness().run_until([&] { return !wizard.harness().gtk_window("main"); }, 5s))
        << keys;
    // Checked even though the window has gone, so that a question left on screen also counts as a
    // failure.
    EXPECT_FALSE(question_shown()) << keys;
  }
}

class UnsavedChanges : public testing::Test {
 protected:
  // Windows chosen and a URL typed: answers that nothing has saved.
  void enter_answers() {
    wizard_.click(".os-option", "Windows");
    wizard_.wait_for("document.querySelector('.os-option.selected')?.textContent === 'Windows'");
    wizard_.next_to("URL / SiteTag Import");
    wizard_.type_into("URL / SiteTag", "vpn.example.com");
  }

  void key(const std::string& keys) {
    wizard_.x("windowfocus", "--sync", x_window(window()), "key", "--clearmodifiers", keys);
  }

  GtkWindow* window() { return wizard_.harness().gtk_window("main"); }

  // Waits up to five seconds for the main window to disappear, and gives false if it is still
  // there.
  bool closed() {
    return wizard_.harness().run_until([&] { return window() == nullptr; }, 5s);
  }

  // The question, once it takes answers.
  GtkWindow* question() { return wizard_.panel(is_question); }

  // Sends the keys in order within one xdotool call, then runs the loop until no question is
  // mapped. After that the dialog pointer should not be used again.
  void answer(GtkWindow* question, const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"windowfocus", "--sync", x_window(question), "key"};
    args.insert(args.end(), keys.begin(), keys.end());
    wizard_.xdotool(args);
    wizard_.harness().run_until([&] { return !question_shown(); });
  }

  std::string step() {
    return wizard_.script("return document.querySelector('.dot.active').textContent;");
  }

  // googletest builds a new fixture for each test, so answers and saves do not carry over from one
  // test to the next.
  Wizard wizard_;
};

TEST_F(UnsavedChanges, AfterASaveNothingIsAskedEither) {
  enter_answers();
  wizard_.x("key", "ctrl+s");
  wizard_.wait_for("document.querySelector('.dot.active').textContent === 'Review & Finish'");
  const TempFolder folder;
  // Ctrl+S has only moved the wizard to its review step so far; this call is what brings up the
  // file chooser.
  auto* chooser = wizard_.create_config();
  wizard_.save_as(chooser, folder.path() / "corp.tlxc");
  ASSERT_EQ(wizard_.outcome(), "Saved to: " + (folder.path() / "corp.tlxc").native());
  key("ctrl+q");
  EXPECT_TRUE(closed());
  EXPECT_FALSE(question_shown());
}

// Tab order and default button are checked here because other tests rely on them: Return alone
// means Save, and two Shift+Tab presses reach the leftmost button.
TEST_F(UnsavedChanges, TheQuestionIsTheProgramsOwnDialogInTheOrderOfTheDesktop) {
  enter_answers();
  key("ctrl+w");
  auto* asked = question();
  EXPECT_EQ(gtk_window_get_transient_for(asked), window());
  EXPECT_TRUE(gtk_window_get_modal(asked));
  EXPECT_STREQ(gtk_window_get_title(asked), kProgram);
  EXPECT_EQ(text_property(asked, "text"), "Save the configuration before closing?");
  EXPECT_EQ(text_property(asked, "secondary-text"),
            "If you don't save, the changes since the last save will be lost.");
  EXPECT_EQ(button_labels(asked),
            (std::vector<std::string>{"Close Without Saving", "Cancel", "Save\u2026"}));
  GtkWidget* save = gtk_dialog_get_widget_for_response(GTK_DIALOG(asked), 2);
  EXPECT_TRUE(gtk_widget_has_default(save));
  EXPECT_EQ(gtk_window_get_focus(asked), save);

  // Cancel: the window and every answer stay.
  answer(asked, {"Escape"});
  // A close that wrongly went ahead could come a little later, so the loop runs on before the
  // window is checked.
  wizard_.harness().run_for(1500ms);
  ASSERT_TRUE(window());
  EXPECT_EQ(step(), "URL / SiteTag Import");
  EXPECT_EQ(wizard_.script("return document.querySelector('input').value;"), "vpn.example.com");
}

TEST_F(UnsavedChanges, CloseWithoutSavingCloses) {
  enter_answers();
  key("ctrl+q");
  // Focus starts on Save, so the first Shift+Tab moves to Cancel, the second to Close Without
  // Saving, and Return presses it.
  answer(question(), {"shift+Tab", "shift+Tab", "Return"});
  EXPECT_TRUE(closed());
}

TEST_F(UnsavedChanges, SaveGoesToReviewSavesAndClosesOnlyOnceSaved) {
  enter_answers();
  // The window manager's close button asks the same way.
  gtk_window_close(window());
  answer(question(), {"Return"});
  auto* chooser = wizard_.panel(is_file_chooser);
  EXPECT_EQ(step(), "Review & Finish");
  EXPECT_EQ(current_name(chooser), "global-config.tlxc");
  // Cancelling the chooser must also drop the close that was waiting on the save. The window is
  // checked a second later to catch a late close.
  wizard_.x("windowfocus", "--sync", x_window(chooser), "key", "Escape");
  EXPECT_EQ(wizard_.outcome(), "Save cancelled.");
  wizard_.harness().run_for(1s);
  ASSERT_TRUE(window()) << "closed without a save";

  const TempFolder folder;
  const fs::path saved = folder.path() / "corp.tlxc";
  // The cancelled save left the answers unsaved, so closing asks again. This time the save
  // succeeds and the close follows.
  key("ctrl+w");
  answer(question(), {"Return"});
  wizard_.save_as(wizard_.panel(is_file_chooser), saved);
  EXPECT_TRUE(closed());
  // The whole file is compared: it holds the typed URL but not the choice of Windows, and has no
  // newline at the end.
  EXPECT_EQ(read_file(saved), "{\n  \"import-url\": \"vpn.example.com\"\n}");
}

TEST_F(UnsavedChanges, StartOverAsksItsOwnQuestionThenShowsWelcomeWithNoAnswers) {
  enter_answers();
  key("ctrl+n");
  auto* asked = question();
  EXPECT_EQ(text_property(asked, "text"), "Start over without saving?");
  EXPECT_EQ(text_property(asked, "secondary-text"),
            "The answers are cleared; if you don't save, the changes since the last save will be "
            "lost.");
  EXPECT_EQ(button_labels(asked),
            (std::vector<std::string>{"Discard Answers", "Cancel", "Save\u2026"}));
  EXPECT_TRUE(gtk_widget_has_default(gtk_dialog_get_widget_for_response(GTK_DIALOG(asked), 2)));
  answer(asked, {"Escape"});
  EXPECT_EQ(step(), "URL / SiteTag Import");

  key("ctrl+n");
  // The same key path as for closing, but here the leftmost button is Discard Answers.
  answer(question(), {"shift+Tab", "shift+Tab", "Return"});
  wizard_.wait_for("document.querySelector('.dot.active').textContent === 'Welcome'");
  // Zero selected options and a disabled Next button show that the answers were cleared, not
  // merely that the first step is displayed.
  EXPECT_EQ(wizard_.script("return [document.querySelectorAll('.os-option.selected').length,"
                           " document.getElementById('next').disabled];"),
            shell::Json::array({0, true}));
  // A fresh start has nothing to save.
  key("ctrl+w");
  EXPECT_TRUE(closed());
  EXPECT_FALSE(question_shown());
}

TEST_F(UnsavedChanges, SaveOnAnotherStepShowsReviewWithoutSaving) {
  enter_answers();
  key("ctrl+s");
  wizard_.wait_for("document.querySelector('.dot.active').textContent === 'Review & Finish'");
  EXPECT_EQ(wizard_.script("return document.activeElement.tagName + ' ' +"
                           " document.activeElement.textContent;"),
            "H1 Review & Finish");
  // The absence of a chooser cannot be waited for, so the loop gets a second in which one could
  // appear.
  wizard_.harness().run_for(1s);
  EXPECT_FALSE(std::ranges::any_of(GtkHarness::toplevels(), is_file_chooser)) << "saved unseen";
  // On Review it is "Create Config!".
  key("ctrl+s");
  auto* chooser = wizard_.panel(is_file_chooser);
  wizard_.x("windowfocus", "--sync", x_window(chooser), "key", "Escape");
  EXPECT_EQ(wizard_.outcome(), "Save cancelled.");
}

TEST_F(UnsavedChanges, OpeningOverAnswersAsksToReplaceThem) {
  const TempFolder folder;
  const fs::path path = folder.path() / "site.tlxc";
  // The file's URL differs from the one typed into the wizard, so opening it really would replace
  // an answer.
  write_file(path, "{\n  \"import-url\": \"examplecorp\"\n}");
  enter_answers();
  key("ctrl+o");
  auto* chooser = wizard_.panel(is_file_chooser);
  wizard_.open_by_keyboard(chooser, path);
  auto* asked = question();
  EXPECT_STREQ(gtk_window_get_title(asked), kProgram);
  EXPECT_EQ(text_property(asked, "text"), "Opening site.tlxc replaces the answers entered so far.");
  EXPECT_EQ(button_labels(asked), (std::vector<std::string>{"Cancel", "Replace Answers"}));
  // Return picks Replace Answers, as the status line awaited next confirms.
  answer(asked, {"Return"});
  wizard_.wait_for("document.getElementById('status').textContent === 'Opened site.tlxc.'");
  // Opened answers are saved ones.
  key("ctrl+w");
  EXPECT_TRUE(closed());
}

}  // namespace
