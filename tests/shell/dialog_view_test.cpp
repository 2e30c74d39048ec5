#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "answers.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk/gobject_ptr.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using namespace std::chrono_literals;
using shell::Json;

bool is_file_chooser(GtkWindow* window) { return GTK_IS_FILE_CHOOSER_DIALOG(window); }
bool is_message(GtkWindow* window) { return GTK_IS_MESSAGE_DIALOG(window); }

// "pick" waits on a worker for the save panel, preset with the file name in
// its arguments, and answers with the chosen path or null; every answer of
// the facility is also kept in `answers`.
shell::CommandHandler picker(std::shared_ptr<test::Answers> answers) {
  return [answers](shell::Invocation& invocation) {
    if (invocation.command != "pick") return shell::Handled::no;
    invocation.app.runtime().spawn([inv = std::move(invocation), answers]() mutable {
      auto* dialog = inv.app.facility<shell::DialogFacility>();
      shell::SaveRequest request;
      request.file_name = inv.args.value("name", "");
      auto location = dialog->save(std::move(request));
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
    builder.register_facility(shell::make_dialog_facility()).command_handler(picker(answers_));
    auto harness =
        test::Harness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
    ASSERT_TRUE(harness) << harness.error().message;
    harness_ = std::move(*harness);
  }

  // Starts a call without waiting for it; its outcome lands in window.outcome.
  void start_call(const std::string& call) {
    ASSERT_TRUE(
        harness_->run_script("main", "window.outcome = undefined;" + call +
                                         ".then((ok) => { window.outcome = { ok }; },"
                                         "      (error) => { window.outcome = { error }; });"));
  }

  Json outcome() {
    Json result;
    harness_->run_until([&] {
      result = harness_->run_script("main", "return window.outcome ?? null;").value_or(Json());
      return !result.is_null();
    });
    return result;
  }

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
  EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser)));
  EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)), GTK_FILE_CHOOSER_ACTION_SAVE);
  const shell::gtk::GCharPtr name(gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(chooser)));
  EXPECT_STREQ(name.get(), "global-config.tlxc");
  gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(chooser), folder.c_str());
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), "chosen name.tlxc");
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(outcome(), test::ok((folder / "chosen name.tlxc").string()));
}

TEST_F(DialogTest, CancellingThePanelAnswersNull) {
  start_call("__HOST__.core.invoke('pick', { name: 'ios-app-config.plist' })");
  auto* chooser = panel(is_file_chooser);
  ASSERT_TRUE(chooser);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(outcome(), test::ok(nullptr));
}

TEST_F(DialogTest, TheMainThreadCannotWaitForThePanel) {
  auto* dialog = harness_->handle().facility<shell::DialogFacility>();
  ASSERT_TRUE(dialog);
  const auto location = dialog->save({});
  ASSERT_FALSE(location);
  EXPECT_EQ(location.error().message, "The save panel cannot be waited for on the main thread");
  EXPECT_FALSE(std::ranges::any_of(test::Harness::toplevels(), [](GtkWindow* window) {
    return is_file_chooser(window) && gtk_widget_get_mapped(GTK_WIDGET(window));
  }));
}

TEST_F(DialogTest, QuittingWhileThePanelIsOpenReleasesTheWorker) {
  start_call("__HOST__.core.invoke('pick', { name: 'x.tlxc' })");
  ASSERT_TRUE(panel(is_file_chooser));
  harness_.reset();  // must not wait for ever on the worker
  EXPECT_EQ(answers_->now(),
            (std::vector{test::rejected("The application quit before the panel was answered")}));
}

TEST_F(DialogTest, APanelStillQueuedWhenTheApplicationQuitsIsNeverShown) {
  auto* dialog = harness_->handle().facility<shell::DialogFacility>();
  std::atomic<bool> asking = false;
  std::optional<shell::Result<std::optional<shell::FileLocation>>> answer;
  std::thread worker([&] {
    asking = true;
    answer = dialog->save({});
  });
  // The main loop is not turned, so the panel's work stays queued.
  while (!asking) std::this_thread::yield();
  std::this_thread::sleep_for(200ms);
  harness_->finish();
  worker.join();
  ASSERT_TRUE(answer && !*answer);
  EXPECT_EQ(answer->error().message, "The application quit before the save panel was answered");
  EXPECT_FALSE(std::ranges::any_of(test::Harness::toplevels(), is_file_chooser));
}

}  // namespace
