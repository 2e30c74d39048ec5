// A page that is not the application's own, loaded past the view's
// navigation policy, which only WebKitGTK's signals can take away.
#include <gtest/gtest.h>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk_harness.hpp"
#include "shell/dialog.hpp"

namespace {

shell::Handled echo(shell::Invocation& invocation) {
  if (invocation.command != "echo") return shell::Handled::no;
  std::move(invocation.responder).resolve(invocation.args);
  return shell::Handled::yes;
}

TEST(Bridge, APageFromAnotherOriginGetsNoBridgeAndIsRefused) {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility()).command_handler(echo);
  auto harness =
      test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  ASSERT_TRUE(harness) << harness.error().message;
  auto& h = **harness;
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

}  // namespace
