// What the window tests cannot ask of every platform: a page that is not the
// application's own, loaded past the view's navigation policy (which only
// WebKitGTK's signals can take away), and how GTK's layer makes its save
// panel.
#include <gtest/gtest.h>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk_harness.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

shell::Handled echo(shell::Invocation invocation) {
  if (invocation.command != "echo") return shell::Handled::no;
  std::move(invocation.responder).resolve(invocation.args);
  return shell::Handled::yes;
}

// "save" waits on a worker for the save panel and answers once it is.
shell::Handled save(shell::Invocation invocation) {
  if (invocation.command != "save") return shell::Handled::no;
  shell::run_as_task(std::move(invocation), [](shell::Invocation inv) {
    shell::SaveRequest request;
    request.file_name = "global-config.tlxc";
    const auto location = inv.app.facility<shell::DialogFacility>()->save(std::move(request));
    std::move(inv.responder).resolve(location && !*location);
  });
  return shell::Handled::yes;
}

// The host commands that the tests' handlers take.
constexpr shell::PageCommand kCommands[] = {{"echo"}, {"save"}};

std::unique_ptr<test::GtkHarness> start(shell::CommandHandler handler) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility())
      .command_handler(kCommands, std::move(handler));
  auto harness =
      test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  EXPECT_TRUE(harness) << harness.error().message;
  return harness ? std::move(*harness) : nullptr;
}

TEST(Bridge, APageFromAnotherOriginGetsNoBridgeAndIsRefused) {
  auto harness = start(echo);
  ASSERT_TRUE(harness);
  auto& h = *harness;
  auto* view = h.web_view("main");
  // The view refuses to leave the application's pages; for this test only,
  // its navigation policy is taken away so that a foreign page can load.
  const auto decide_policy = g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
  while (const auto policy = g_signal_handler_find(view, G_SIGNAL_MATCH_ID, decide_policy, 0,
                                                   nullptr, nullptr, nullptr)) {
    g_signal_handler_disconnect(view, policy);
  }
  bool loaded = false;
  const auto handler = g_signal_connect(
      view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
        if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
      }),
      &loaded);
  webkit_web_view_load_html(view, "<p>foreign</p>", "https://foreign.example/");
  ASSERT_TRUE(h.run_until([&] { return loaded; }));
  g_signal_handler_disconnect(view, handler);
  EXPECT_STREQ(webkit_web_view_get_uri(view), "https://foreign.example/");
  EXPECT_EQ(h.run_script("main", "return typeof window.__HOST__;"), "undefined");
  EXPECT_EQ(h.run_script("main",
                         "try {"
                         "  return await window.webkit.messageHandlers.gcw.postMessage("
                         "      JSON.stringify({ command: 'echo', args: {} }));"
                         "} catch (e) { return e.message; }"),
            "\"Command echo was refused: only the application's own pages may call it\"");
}

TEST(SavePanel, AsksItselfBeforeReplacingAboutTheNameAsItIsWritten) {
  auto harness = start(save);
  ASSERT_TRUE(harness);
  auto& h = *harness;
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
