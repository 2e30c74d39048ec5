/*
 * Runs a GTK application inside the test's process and records what each window's web view loads.
 * start() builds and activates the application, connects a Watch to every view and turns the main
 * loop until each page has loaded or failed. Scripts and waits for windows then go through
 * run_until(), which turns the default main context on the calling thread. The signal handlers
 * hold bare pointers to the Watch objects, so these must be disconnected before they are freed.
 */
#include "harness.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <optional>

#include "common/app_impl.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/gtk_platform.hpp"

namespace test {

using shell::Error;
using shell::Json;
using shell::Result;
using shell::gtk::GObjectPtr;
namespace gtk = shell::gtk;

namespace {

shell::App::Impl& impl(const shell::App& app) { return shell::detail::AppAccess::impl(app); }

// The build links one platform layer, GTK's, which made the application's.
gtk::GtkPlatform& platform(const shell::App& app) {
  return static_cast<gtk::GtkPlatform&>(impl(app).platform());
}

const gtk::WindowList& windows(const shell::App& app) { return platform(app).windows(); }

}  // namespace

// What the harness records of one window's view.
struct Harness::Watch {
  std::string label;
  GObjectPtr<WebKitWebView> view;
  bool loaded = false;
  std::optional<std::string> load_error;
  std::vector<Served> served;
  // Resources that have started but not finished. The references keep them alive, so that the
  // destructor can still disconnect their handlers.
  std::vector<GObjectPtr<WebKitWebResource>> loading;

  static void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_FINISHED) static_cast<Watch*>(self)->loaded = true;
  }

  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self) {
    static_cast<Watch*>(self)->load_error = std::string(uri) + ": " + error->message;
    // FALSE lets WebKit go on with its own handling of the failure.
    return FALSE;
  }

  static void on_resource(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*,
                          gpointer self) {
    auto& watch = *static_cast<Watch*>(self);
    watch.loading.push_back(gtk::add_ref(resource));
    g_signal_connect(resource, "finished", G_CALLBACK(on_finished), self);
  }

  static void on_finished(WebKitWebResource* resource, gpointer self) {
    auto& watch = *static_cast<Watch*>(self);
    Served served;
    served.uri = webkit_web_resource_get_uri(resource);
    // A resource that ends without a response is still recorded, with its URI, status 0 and no
    // header names.
    if (auto* response = webkit_web_resource_get_response(resource)) {
      if (const char* mime = webkit_uri_response_get_mime_type(response)) served.mime_type = mime;
      served.status = webkit_uri_response_get_status_code(response);
      if (auto* headers = webkit_uri_response_get_http_headers(response)) {
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char*, gpointer names) {
              static_cast<std::vector<std::string>*>(names)->emplace_back(name);
            },
            &served.header_names);
      }
    }
    watch.served.push_back(std::move(served));
    // Disconnect before the erase, which drops the reference that `loading` holds on the resource.
    g_signal_handlers_disconnect_by_data(resource, self);
    std::erase_if(watch.loading, [&](const auto& held) { return held.get() == resource; });
  }
};

Harness::Harness(shell::App app) : app_(std::move(app)) {}

Harness::~Harness() {
  // The handlers go before finish(), so nothing that ending the application sets off can reach a
  // Watch. The view is held by a reference of its own and stays valid here even if its window was
  // closed earlier.
  for (auto& watch : watches_) {
    g_signal_handlers_disconnect_by_data(watch->view.get(), watch.get());
    for (auto& resource : watch->loading)
      g_signal_handlers_disconnect_by_data(resource.get(), watch.get());
  }
  finish();
}

void Harness::finish() { impl(app_).finish(); }

Result<std::unique_ptr<Harness>> Harness::start(shell::AppBuilder builder,
                                                const shell::Settings& settings,
                                                const shell::AssetSet& assets) {
  auto app = std::move(builder).build(settings, assets);
  if (!app) return std::unexpected(app.error());
  std::unique_ptr<Harness> harness(new Harness(std::move(*app)));
  platform(harness->app_).activate();
  for (const auto& window : windows(harness->app_).all()) {
    // On the heap, because the handlers keep its address while the vector may grow and move its
    // elements.
    auto watch = std::make_unique<Watch>();
    watch->label = window->label();
    watch->view = gtk::add_ref(window->view());
    g_signal_connect(window->view(), "load-changed", G_CALLBACK(Watch::on_load), watch.get());
    g_signal_connect(window->view(), "load-failed", G_CALLBACK(Watch::on_load_failed), watch.get());
    g_signal_connect(window->view(), "resource-load-started", G_CALLBACK(Watch::on_resource),
                     watch.get());
    harness->watches_.push_back(std::move(watch));
  }
  // A failed page counts as settled, so the wait does not run to the timeout for it. Without
  // windows the condition holds at once.
  const bool loaded = harness->run_until([&] {
    return std::ranges::all_of(
        harness->watches_, [](const auto& watch) { return watch->loaded || watch->load_error; });
  });
  // Load errors come before the timeout check: if one page fails and another hangs, the error that
  // is known gets reported.
  for (const auto& watch : harness->watches_) {
    if (watch->load_error)
      return std::unexpected(Error{"The page did not load: " + *watch->load_error});
  }
  if (!loaded) return std::unexpected(Error{"The pages did not load in time"});
  return harness;
}

shell::AppHandle Harness::handle() const { return impl(app_).handle(); }

GtkWindow* Harness::window(std::string_view label) const {
  auto* window = windows(app_).find(label);
  return window ? window->window() : nullptr;
}

WebKitWebView* Harness::web_view(std::string_view label) const {
  auto* window = windows(app_).find(label);
  return window ? window->view() : nullptr;
}

// Starts the script, then turns the loop until the callback has stored its outcome. The loop is
// turned from within this call, so other sources of the application run meanwhile.
Result<Json> Harness::run_script(std::string_view label, std::string_view body,
                                 std::chrono::milliseconds timeout) {
  auto* view = web_view(label);
  if (!view) return std::unexpected(Error{"There is no open window " + std::string(label)});
  struct Outcome {
    bool done = false;
    Result<Json> result = Json();
  };
  // Shared with the callback, which may come after a timeout.
  auto outcome = std::make_shared<Outcome>();
  const std::string text(body);
  webkit_web_view_call_async_javascript_function(
      view, text.c_str(), static_cast<gssize>(text.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes back the shared_ptr allocated for the call, so it is freed on every way out, also
        // when run_script() has already given up.
        const std::unique_ptr<std::shared_ptr<Outcome>> held(
            static_cast<std::shared_ptr<Outcome>*>(data));
        auto& outcome = **held;
        GError* error = nullptr;
        const GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error));
        // Set ahead of the returns below, so that a script that throws ends the wait too.
        outcome.done = true;
        if (!value) {
          const gtk::GErrorPtr owned(error);
          outcome.result = std::unexpected(Error{owned->message});
          return;
        }
        // Undefined has no JSON form. A body without a return statement therefore gives the null
        // that the outcome started with.
        if (jsc_value_is_undefined(value.get())) return;
        const gtk::GCharPtr json(jsc_value_to_json(value.get(), 0));
        outcome.result = json ? Json::parse(json.get()) : Json();
      },
      new std::shared_ptr<Outcome>(outcome));
  if (!run_until([&] { return outcome->done; }, timeout)) {
    return std::unexpected(Error{"The script did not finish in time"});
  }
  return std::move(outcome->result);
}

// Tests `done` once before turning the loop and again after each iteration. A condition that
// already holds returns true without running any source, even with a timeout of zero.
bool Harness::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A tick wakes the blocking iteration so that the deadline is seen.
  const gtk::GSourcePtr tick(g_timeout_source_new(20));
  g_source_set_callback(
      tick.get(), [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(tick.get(), nullptr);
  bool met = done();
  while (!met && std::chrono::steady_clock::now() < deadline) {
    // Blocks until some source is ready, at the latest about 20 ms later through the tick. Without
    // the tick, an idle loop could sleep past the deadline.
    g_main_context_iteration(nullptr, TRUE);
    met = done();
  }
  // The context holds a reference of its own, so the source must be destroyed explicitly or it
  // would go on ticking.
  g_source_destroy(tick.get());
  return met;
}

void Harness::run_for(std::chrono::milliseconds duration) {
  run_until([] { return false; }, duration);
}

const std::vector<Served>& Harness::served(std::string_view label) const {
  // Returned for a label that has no Watch, such as that of a window opened after start(). It is
  // static because the caller gets a reference.
  static const std::vector<Served> kNone;
  for (const auto& watch : watches_) {
    if (watch->label == label) return watch->served;
  }
  return kNone;
}

std::vector<GtkWindow*> Harness::toplevels() {
  // The caller owns the list but not the windows in it, so the pointers returned are borrowed and
  // do not keep a window alive.
  const gtk::GListPtr list(gtk_window_list_toplevels());
  std::vector<GtkWindow*> windows;
  for (GList* it = list.get(); it; it = it->next) windows.push_back(GTK_WINDOW(it->data));
  return windows;
}

GtkWindow* Harness::wait_for_toplevel(const std::function<bool(GtkWindow*)>& match,
                                      std::chrono::milliseconds timeout) {
  GtkWindow* found = nullptr;
  run_until(
      [&] {
        // The list is fetched anew for each test, so windows that appear or go while the loop
        // turns are accounted for.
        for (auto* window : toplevels()) {
          // Checked first, so `match` is asked only about windows that are mapped.
          if (gtk_widget_get_mapped(GTK_WIDGET(window)) && match(window)) {
            found = window;
            return true;
          }
        }
        return false;
      },
      timeout);
  return found;
}

}  // namespace test
