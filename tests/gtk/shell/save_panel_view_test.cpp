// How GTK's layer makes its save panel: what the window tests cannot ask of
// every platform.
#include <gtest/gtest.h>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk_harness.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

// "save" waits on a worker for the save panel and answers once it is.
shell::Handled save(shell::Invocation& invocation) {
  if (invocation.command != "save") return shell::Handled::no;
  invocation.app.runtime().spawn([inv = std::move(invocation)]() mutable {
    shell::SaveRequest request;
    request.file_name = "global-config.tlxc";
    const auto location = inv.app.facility<shell::DialogFacility>()->save(std::move(request));
    std::move(inv.responder).resolve(location && !*location);
  });
  return shell::Handled::yes;
}

TEST(SavePanel, AsksItselfBeforeReplacingAboutTheNameAsItIsWritten) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility()).command_handler(save);
  auto harness =
      test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  auto& h = **harness;
  test::start_call(h, "__HOST__.core.invoke('save')");
  auto* window = h.wait_for_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER_DIALOG(w); });
  ASSERT_TRUE(window);
  auto* chooser = GTK_FILE_CHOOSER(window);
  EXPECT_EQ(gtk_file_chooser_get_action(chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
  // GTK would ask about the name as it is written; the panel asks itself once
  // the default extension is on it.
  EXPECT_FALSE(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
  h.run_for(test::kPanelSettles);
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(test::call_outcome(h), test::ok(true));
}

}  // namespace
