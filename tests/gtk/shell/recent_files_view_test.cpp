// GTK's recently used list, as the file panels leave it.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "files.hpp"
#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk_harness.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

namespace fs = std::filesystem;

// "save" asks for a .tlxc document in the folder named by its argument.
shell::Handled save(shell::Invocation invocation) {
  // The command is compared before the invocation is moved into the task, since its contents
  // cannot be relied on after the move.
  if (invocation.command != "save") return shell::Handled::no;
  // The task waits for the panel's answer while the main loop stays free to show the panel and
  // handle its response.
  shell::run_as_task(std::move(invocation), [](shell::Invocation inv) {
    shell::SaveRequest request;
    request.file_name = "global-config.tlxc";
    request.directory = inv.args.at("folder").get<std::string>();
    request.filters = {{"Global config (*.tlxc)", {"tlxc"}}};
    request.default_extension = "tlxc";
    const auto location = inv.app.facility<shell::DialogFacility>()->save(std::move(request));
    // The outer check covers a failed request and the inner one a panel closed without a choice.
    // Both answer null, so neither can match the URI the test expects.
    if (!location || !*location) return std::move(inv.responder).resolve(nullptr);
    std::move(inv.responder).resolve((*location)->uri());
  });
  return shell::Handled::yes;
}

constexpr shell::PageCommand kCommands[] = {{"save"}};

// The path must be absolute, as g_filename_to_uri gives null for a relative one. The URI is copied
// into the string before GLib's buffer is freed.
std::string uri_of(const fs::path& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string text = uri;
  g_free(uri);
  return text;
}

TEST(RecentFiles, ASaveRecordsTheFileWrittenWithItsExtensionNotTheNameTyped) {
  // Both folders are declared before the harness, so they are destroyed after it and outlast the
  // running application.
  test::TempFolder data_home;
  test::TempFolder folder;
  // Before GTK reads it: the list of this test alone.
  ::setenv("XDG_DATA_HOME", data_home.path().c_str(), 1);
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility()).command_handler(kCommands, save);
  auto started =
      test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  ASSERT_TRUE(started) << started.error().message;
  auto& h = **started;

  // Dumping the path as JSON quotes and escapes it, which makes it a valid string literal inside
  // the script.
  test::start_call(h, "__HOST__.core.invoke('save', { folder: " +
                          shell::Json(folder.path().native()).dump() + " })");
  auto* window = h.wait_for_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
  ASSERT_TRUE(window);
  h.run_for(test::kPanelSettles);
  // Typed without an extension on purpose: the default extension turns "corp" into "corp.tlxc", so
  // the typed and written names differ and the list can be checked for each.
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(window), "corp");
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  const std::string written = uri_of(folder.path() / "corp.tlxc");
  EXPECT_EQ(test::call_outcome(h), test::ok(written));

  GtkRecentManager* recent = gtk_recent_manager_get_default();
  // The entry may reach the list after the call has been answered, so it is polled for.
  EXPECT_TRUE(h.run_until([&] { return gtk_recent_manager_has_item(recent, written.c_str()); }));
  // Checked only once the written file is listed, so the missing "corp" entry is not just a list
  // that has yet to be updated.
  EXPECT_FALSE(gtk_recent_manager_has_item(recent, uri_of(folder.path() / "corp").c_str()));
}

}  // namespace
