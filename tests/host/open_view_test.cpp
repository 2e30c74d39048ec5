// The open command in the real host, with the real open panel, and the save
// panel that follows an open, called from a page as the wizard calls them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app_settings.hpp"
#include "files.hpp"
#include "fixture_page.hpp"
#include "gtk/gobject_ptr.hpp"
#include "menu_hook.hpp"
#include "page_calls.hpp"
#include "shown_widgets.hpp"
#include "startup.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using shell::Json;
using test::Harness;

class HostPanels : public testing::Test {
 protected:
  void SetUp() override {
    auto harness = Harness::start(host::make_app_builder(host::menu_hook), host::kSettings,
                                  test::kFixturePage);
    ASSERT_TRUE(harness) << harness.error().message;
    harness_ = std::move(*harness);
  }

  // The file chooser that the call started, once it takes answers.
  GtkFileChooser* chooser() {
    auto* found = harness_->wait_for_toplevel(
        [](GtkWindow* window) { return GTK_IS_FILE_CHOOSER_DIALOG(window); });
    if (!found) return nullptr;
    EXPECT_EQ(gtk_window_get_transient_for(found), harness_->window("main"));
    EXPECT_TRUE(gtk_window_get_modal(found));
    harness_->run_for(500ms);  // a panel ignores answers in its first moments
    return GTK_FILE_CHOOSER(found);
  }

  // Selects the file as a click in the list would, once its folder has
  // loaded: the panel does not answer before that.
  bool choose(GtkFileChooser* chooser, const fs::path& path) {
    if (!gtk_file_chooser_select_filename(chooser, path.c_str())) return false;
    return harness_->run_until([&] {
      const shell::gtk::GCharPtr chosen(gtk_file_chooser_get_filename(chooser));
      return chosen && chosen.get() == path.native();
    });
  }

  std::string current_folder(GtkFileChooser* chooser) {
    const shell::gtk::GCharPtr folder(gtk_file_chooser_get_current_folder(chooser));
    return folder ? folder.get() : "";
  }

  test::TempFolder folder_;
  std::unique_ptr<Harness> harness_;
};

TEST_F(HostPanels, TheOpenPanelOffersConfigurationDocumentsAndAnswersTheChosenFile) {
  const fs::path path = folder_.path() / "B\xC3\xBCro config.tlxc";
  test::write_file(path, "\xEF\xBB\xBF{\n  \"import-url\": \"vpn.example.com\"\n}");
  test::start_call(*harness_, "__HOST__.core.invoke('open_config', { path: '/etc/passwd' })");
  auto* panel = chooser();
  ASSERT_TRUE(panel);
  EXPECT_EQ(gtk_file_chooser_get_action(panel), GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(panel));
  EXPECT_EQ(test::chooser_filters(panel),
            (std::vector<test::ChooserFilter>{{"Configuration documents", {"*.tlxc", "*.plist"}},
                                              {"All files", {"*"}}}));
  ASSERT_TRUE(choose(panel, path));
  gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(test::call_outcome(*harness_),
            test::ok({{"path", path.native()},
                      {"name", "B\xC3\xBCro config.tlxc"},
                      {"content", "{\n  \"import-url\": \"vpn.example.com\"\n}"}}));
}

TEST_F(HostPanels, CancellingTheOpenPanelAnswersNull) {
  test::start_call(*harness_, "__HOST__.core.invoke('open_config', {})");
  auto* panel = chooser();
  ASSERT_TRUE(panel);
  gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(test::call_outcome(*harness_), test::ok(nullptr));
}

TEST_F(HostPanels, AfterAnOpenTheSavePanelStartsInTheFilesFolderWithItsName) {
  const fs::path configs = folder_.path() / "Configs B\xC3\xBCro";
  fs::create_directory(configs);
  const fs::path path = configs / "ios-app-config.plist";
  test::write_file(path, "<plist/>");
  test::start_call(*harness_, "__HOST__.core.invoke('open_config', {})");
  auto* panel = chooser();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(choose(panel, path));
  gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_ACCEPT);
  const Json opened = test::call_outcome(*harness_);
  ASSERT_EQ(opened["ok"]["path"], path.native()) << opened;

  // As the page does: the folder is the path up to its last "/".
  test::start_call(*harness_,
                   "const { path, name } = " + opened["ok"].dump() +
                       ";\n"
                       "__HOST__.core.invoke('save_config', { content: 'changed', defaultName: "
                       "name, defaultFolder: path.slice(0, path.lastIndexOf('/')) })");
  panel = chooser();
  ASSERT_TRUE(panel);
  EXPECT_EQ(gtk_file_chooser_get_action(panel), GTK_FILE_CHOOSER_ACTION_SAVE);
  EXPECT_EQ(current_folder(panel), configs.native());
  const shell::gtk::GCharPtr name(gtk_file_chooser_get_current_name(panel));
  EXPECT_STREQ(name.get(), "ios-app-config.plist");
  // Saving there would ask before replacing the file, in a loop of GTK's own.
  gtk_dialog_response(GTK_DIALOG(panel), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(test::call_outcome(*harness_), test::ok(nullptr));
  EXPECT_EQ(test::read_file(path), "<plist/>");
}

}  // namespace
