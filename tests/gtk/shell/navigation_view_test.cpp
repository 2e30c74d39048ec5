/*
 * Checks that a page in the shell's web view cannot navigate away, cannot reach the network and
 * gets a context menu reduced to editing items. The first two tests point the page at a loopback
 * Listener and expect its connection count to stay at zero, while a PolicyLog shows that the
 * attempts really reached WebKit's policy step. Without that log, a script that did nothing would
 * pass as well. PolicyLog is created after start(), because the signal it hooks can be looked up
 * only once the web view class has been initialised.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fixture_page.hpp"
#include "fixture_settings.hpp"
#include "gtk/context_menu.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk_harness.hpp"
#include "page_calls.hpp"
#include "shell/dialog.hpp"

namespace {

using shell::Json;

// A loopback port that counts the connections made to it.
class Listener {
 public:
  // The port is left at zero, so the kernel picks a free one and getsockname() reads it back;
  // tests running side by side do not collide. The socket is non-blocking because connections()
  // accepts until nothing is waiting, which would otherwise hang.
  Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), size), 0);
    // Up to the backlog, connections complete and queue here with no accept(), so a test need not
    // service the port while the page runs.
    EXPECT_EQ(::listen(fd_, 64), 0);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int port() const { return port_; }

  // Connections completed so far; the kernel completes them without accept().
  int connections() {
    int fd;
    // Drains the queue until accept() fails for want of a waiting connection. The total is kept
    // between calls, so asking twice does not lose or repeat a connection.
    while ((fd = ::accept(fd_, nullptr, nullptr)) >= 0) {
      ::close(fd);
      ++accepted_;
    }
    return accepted_;
  }

 private:
  int fd_;
  int port_ = 0;
  int accepted_ = 0;
};

// The URIs of every navigation and new window that a view was asked to
// allow, seen before the shell's own policy handler decides.
struct PolicyLog {
  // In order of arrival, with duplicates kept.
  std::vector<std::string> uris;
  gulong hook = 0;

  PolicyLog() {
    // An emission hook sees the signal for every web view in the process, including one that a
    // page might open. It holds a raw pointer to this object, which must therefore stay where it
    // is until the destructor removes the hook.
    hook = g_signal_add_emission_hook(
        g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW), 0,
        [](GSignalInvocationHint*, guint, const GValue* params, gpointer self) -> gboolean {
          // The first parameter is the view itself, then come the decision and its type.
          const auto type = static_cast<WebKitPolicyDecisionType>(g_value_get_enum(&params[2]));
          // A response decision is a different class with no navigation action, so the cast below
          // holds only for navigations and new windows.
          if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            auto* decision = WEBKIT_NAVIGATION_POLICY_DECISION(g_value_get_object(&params[1]));
            auto* action = webkit_navigation_policy_decision_get_navigation_action(decision);
            static_cast<PolicyLog*>(self)->uris.emplace_back(
                webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
          }
          // TRUE keeps the hook installed; FALSE would remove it after the first decision.
          return TRUE;
        },
        this, nullptr);
  }
  ~PolicyLog() {
    g_signal_remove_emission_hook(g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW), hook);
  }
  // Compares the whole URI, so the text must be exactly as WebKit reports it, trailing slash
  // included.
  bool saw(const std::string& uri) const { return std::ranges::find(uris, uri) != uris.end(); }
};

// Returns null when the start fails. A fatal assertion cannot be used in a function that returns a
// value, so each caller asserts on the pointer before using it.
std::unique_ptr<test::GtkHarness> start() {
  shell::AppBuilder builder;
  builder.register_facility(shell::make_dialog_facility());
  auto harness =
      test::GtkHarness::start(std::move(builder), test::kFixtureSettings, test::kFixturePage);
  EXPECT_TRUE(harness) << harness.error().message;
  return harness ? std::move(*harness) : nullptr;
}

TEST(Navigation, LeavingThePageIsRefusedAndWhatWasEnteredSurvives) {
  Listener listener;
  auto harness = start();
  ASSERT_TRUE(harness);
  PolicyLog log;
  const auto windows_before = test::GtkHarness::toplevels().size();
  // Two traces that a reload or a replaced document would wipe out: the value of a form field and
  // a property of a script object.
  ASSERT_TRUE(harness->run_script("main",
                                  "document.getElementById('answer').value = 'typed by hand';"
                                  "window.pageState.marker = 'still here';"));
  const std::string away = listener.url();
  // One at a time: a navigation that is still pending is replaced by the next.
  const std::pair<const char*, const char*> attempts[] = {
      {"link",
       "const a = document.createElement('a'); a.href = to; document.body.append(a); a.click();"},
      {"blank",
       "const a = document.createElement('a'); a.href = to; a.target = '_blank';"
       "document.body.append(a); a.click();"},
      {"form",
       "const f = document.createElement('form'); f.method = 'post'; f.action = to;"
       "document.body.append(f); f.submit();"},
      {"frame", "const f = document.createElement('iframe'); f.src = to; document.body.append(f);"},
      {"location", "location.href = to;"},
  };
  for (const auto& [path, script] : attempts) {
    // Each attempt has a path of its own, so the log tells them apart and an earlier attempt
    // cannot satisfy a later wait.
    const auto to = away + path;
    // Dumping the address as JSON yields a quoted and escaped JavaScript string literal.
    ASSERT_TRUE(harness->run_script("main", "const to = " + Json(to).dump() + ";" + script))
        << path;
    EXPECT_TRUE(harness->run_until([&] { return log.saw(to); })) << path;
  }
  // window.open() returns null when no window was made, which arrives here as JSON null; a script
  // error would not compare equal.
  EXPECT_EQ(harness->run_script("main", "return window.open(" + Json(away + "open").dump() + ");"),
            nullptr);
  // A file dropped on the view is loaded as a navigation to it.
  webkit_web_view_load_uri(harness->web_view("main"), "file:///tmp/dropped.tlxc");
  EXPECT_TRUE(harness->run_until([&] { return log.saw("file:///tmp/dropped.tlxc"); }));
  EXPECT_EQ(harness->run_script("main",
                                "return [location.href, document.getElementById('answer').value,"
                                " window.pageState.marker];"),
            Json::array({"gcw://app/index.html", "typed by hand", "still here"}));
  // The view's own idea of its address is checked besides the page's, since the two are kept in
  // different processes.
  EXPECT_STREQ(webkit_web_view_get_uri(harness->web_view("main")), "gcw://app/index.html");
  EXPECT_EQ(test::GtkHarness::toplevels().size(), windows_before);
  EXPECT_EQ(listener.connections(), 0);
}

TEST(Navigation, NoRequestReachesTheNetwork) {
  Listener listener;
  auto harness = start();
  ASSERT_TRUE(harness);
  PolicyLog log;
  const std::string away = listener.url();
  // The raw string is interrupted to insert the address as a literal. Each probe turns its
  // callbacks into 'loaded' or 'failed', so the script goes on whichever way a request ends and
  // returns one object of outcomes.
  const auto outcomes = harness->run_script("main", R"js(
    const away = )js" + Json(away).dump() + R"js(;
    const settle = (start) => new Promise((resolve) => start(() => resolve('loaded'), () => resolve('failed')));
    const element = (tag, attributes) => settle((loaded, failed) => {
      const node = Object.assign(document.createElement(tag), { onload: loaded, onerror: failed });
      for (const [name, value] of Object.entries(attributes)) node.setAttribute(name, value);
      document.head.append(node);
    });
    const preconnect = document.createElement('link');
    preconnect.rel = 'preconnect';
    preconnect.href = away;
    document.head.append(preconnect);
    const outcomes = {
      fetch: await fetch(away + 'fetch').then(() => 'loaded', () => 'failed'),
      https: await fetch('https://example.com/').then(() => 'loaded', () => 'failed'),
      xhr: await settle((loaded, failed) => {
        const request = new XMLHttpRequest();
        request.open('GET', away + 'xhr');
        request.onload = loaded;
        request.onerror = failed;
        request.send();
      }),
      image: await settle((loaded, failed) => Object.assign(new Image(), { onload: loaded, onerror: failed, src: away + 'image' })),
      script: await element('script', { src: away + 'script.js' }),
      style: await element('link', { rel: 'stylesheet', href: away + 'style.css' }),
      socket: await settle((loaded, failed) => {
        const socket = new WebSocket(away.replace('http', 'ws') + 'socket');
        socket.onopen = loaded;
        socket.onerror = failed;
      }),
      events: await settle((loaded, failed) => {
        const source = new EventSource(away + 'events');
        source.onopen = loaded;
        source.onerror = () => { source.close(); failed(); };
      }),
    };
    navigator.sendBeacon(away + 'beacon', 'data');
    // A click starts a preconnect before the navigation is even decided.
    const link = document.createElement('a');
    link.href = away + 'clicked';
    document.body.append(link);
    link.click();
    outcomes.last = await fetch(away + 'last').then(() => 'loaded', () => 'failed');
    return outcomes;
  )js");
  ASSERT_TRUE(outcomes) << outcomes.error().message;
  // Includes "last", a fetch made after the click, so the click did not open the way for later
  // requests.
  for (const auto& [what, outcome] : outcomes->items()) EXPECT_EQ(outcome, "failed") << what;
  EXPECT_TRUE(harness->run_until([&] { return log.saw(away + "clicked"); }));
  // The preconnects and the beacon report no outcome to the script, so a connection of theirs
  // could only show up late; this gives it time to.
  harness->run_for(std::chrono::milliseconds(500));
  EXPECT_EQ(listener.connections(), 0);

  // The listener does count: a connection of the test's own shows.
  const int own = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(listener.port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // This socket blocks, so connect() returns once the handshake is done and the next count already
  // finds the connection.
  ASSERT_EQ(::connect(own, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(listener.connections(), 1);
  ::close(own);
}

TEST(Navigation, TheContextMenuOffersOnlyEditing) {
  auto harness = start();
  ASSERT_TRUE(harness);
  auto* settings = webkit_web_view_get_settings(harness->web_view("main"));
  EXPECT_FALSE(webkit_settings_get_enable_developer_extras(settings));

  // New items carry a floating reference, which the menu takes over when they are appended.
  auto item = [](WebKitContextMenuAction action) {
    return webkit_context_menu_item_new_from_stock_action(action);
  };
  const shell::gtk::GObjectPtr<WebKitContextMenu> owned_menu(webkit_context_menu_new());
  auto* menu = owned_menu.get();
  // A leading group with nothing to keep: the separator after it must go too, or the menu would
  // begin with one.
  for (auto action : {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
                      WEBKIT_CONTEXT_MENU_ACTION_RELOAD, WEBKIT_CONTEXT_MENU_ACTION_STOP}) {
    webkit_context_menu_append(menu, item(action));
  }
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  // Open link sits between editing items, so removal from the middle of a group is covered.
  for (auto action : {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                      WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_PASTE}) {
    webkit_context_menu_append(menu, item(action));
  }
  // With the inspector item gone, these two separators stand between paste and select all, and
  // just one may remain.
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  webkit_context_menu_append(menu, item(WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT));
  webkit_context_menu_append(menu, item(WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL));
  // Once the download item is removed this separator would end the menu, so it is expected to go
  // as well.
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  webkit_context_menu_append(menu, item(WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK));

  EXPECT_TRUE(shell::gtk::keep_editing_items(menu));
  std::vector<WebKitContextMenuAction> left;
  // A separator reports NO_ACTION as its stock action. Of the fifteen items appended, five are
  // left, with one separator between paste and select all.
  for (GList* it = webkit_context_menu_get_items(menu); it; it = it->next) {
    left.push_back(webkit_context_menu_item_get_stock_action(WEBKIT_CONTEXT_MENU_ITEM(it->data)));
  }
  EXPECT_EQ(left,
            (std::vector{WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                         WEBKIT_CONTEXT_MENU_ACTION_PASTE, WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION,
                         WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}));

  const shell::gtk::GObjectPtr<WebKitContextMenu> navigation_only(webkit_context_menu_new());
  webkit_context_menu_append(navigation_only.get(), item(WEBKIT_CONTEXT_MENU_ACTION_RELOAD));
  webkit_context_menu_append(navigation_only.get(), webkit_context_menu_item_new_separator());
  // False tells the caller that nothing was left to show, here after removing the reload item and
  // its separator.
  EXPECT_FALSE(shell::gtk::keep_editing_items(navigation_only.get()));
}

}  // namespace
