// GTK's save panel as the dialog facility leaves things: the recently used
// list, and a proposed name that is not UTF-8.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "files.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk_harness.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNotUtf8 = "caf\xE9.tlxc";

// A path's bytes as JSON can carry them.
std::string as_hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string uri_of(const fs::path& path) {
  const shell::gtk::GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri.get();
}

// "save" proposes `name` (else kNotUtf8) for a .tlxc document in `folder`,
// and answers the chosen path's bytes as hex.
shell::Handled save(shell::Invocation invocation) {
  if (invocation.command != "save") return shell::Handled::no;
  shell::run_as_task(std::move(invocation), [](shell::Invocation inv) {
    shell::SaveRequest request;
    request.file_name = inv.args.value("name", std::string(kNotUtf8));
    request.directory = inv.args.at("folder").get<std::string>();
    request.filters = {{"Global config (*.tlxc)", {"tlxc"}}};
    request.default_extension = "tlxc";
    const auto location = inv.app.facility<shell::DialogFacility>()->save(std::move(request));
    if (!location || !*location) return std::move(inv.responder).resolve(nullptr);
    auto path = (*location)->to_path();
    std::move(inv.responder).resolve(path ? as_hex(path->native()) : "no path");
  });
  return shell::Handled::yes;
}

constexpr shell::PageCommand kCommands[] = {{"save"}};

class SavePanelView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Before GTK reads it: the recently used list of this test alone.
    ::setenv("XDG_DATA_HOME", data_home_.path().c_str(), 1);
    shell::AppBuilder builder;
    builder.register_facility(shell::make_dialog_facility()).command_handler(kCommands, save);
    auto started =
        test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
    ASSERT_TRUE(started) << started.error().message;
    harness_ = std::move(*started);
  }

  // Shows the save panel in `folder`, with `name_json` as the command's
  // "name" argument (or none), once it shows that folder.
  GtkWindow* show_panel(const std::string& name_json = "") {
    auto& h = *harness_;
    const std::string name = name_json.empty() ? "" : ", name: " + name_json;
    test::start_call(h, "__HOST__.core.invoke('save', { folder: " +
                            shell::Json(folder_.path().native()).dump() + name + " })");
    auto* window = h.wait_for_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
    if (!window) return nullptr;
    const bool in_folder = h.run_until([&] {
      const shell::gtk::GCharPtr shown(
          gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(window)));
      return shown && fs::path(shown.get()) == folder_.path();
    });
    return in_folder ? window : nullptr;
  }

  test::TempFolder data_home_;
  test::TempFolder folder_;
  std::unique_ptr<test::GtkHarness> harness_;
};

TEST_F(SavePanelView, ASaveRecordsTheFileWrittenWithItsExtensionNotTheNameTyped) {
  auto& h = *harness_;
  auto* window = show_panel("'global-config.tlxc'");
  ASSERT_TRUE(window);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(window), "corp");
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(test::call_outcome(h), test::ok(as_hex((folder_.path() / "corp.tlxc").native())));

  GtkRecentManager* recent = gtk_recent_manager_get_default();
  const std::string written = uri_of(folder_.path() / "corp.tlxc");
  EXPECT_TRUE(h.run_until([&] { return gtk_recent_manager_has_item(recent, written.c_str()); }));
  EXPECT_FALSE(gtk_recent_manager_has_item(recent, uri_of(folder_.path() / "corp").c_str()));
}

// Left as shown, a proposed name that is not UTF-8 stands for the file
// itself, which the panel asks about before replacing.
TEST_F(SavePanelView, AProposedNameThatIsNotUtf8IsTheFileWritten) {
  auto& h = *harness_;
  test::write_file(folder_.path() / kNotUtf8, "{}");
  auto* window = show_panel();
  ASSERT_TRUE(window);
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  // The question about replacing it shows: the file exists under that name.
  auto* question = h.wait_for_toplevel([](GtkWindow* w) { return GTK_IS_MESSAGE_DIALOG(w); });
  ASSERT_TRUE(question);
  gtk_dialog_response(GTK_DIALOG(question), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(test::call_outcome(h), test::ok(as_hex((folder_.path() / kNotUtf8).native())));
}

}  // namespace
