/*
 * Runs a shell application inside the test process, drives its GTK windows and web views, and
 * describes them in terms the tests can compare. start() builds and activates the application,
 * attaches a Watch to each window's view and waits until every page has loaded or failed. Waiting
 * goes through loop_until(), which iterates the default main context on the calling thread, so
 * main-loop callbacks, script results and dialogs make progress while a test waits. A Panel is a
 * snapshot that carries its window's address as an id, and the methods that act on a panel look
 * that id up again among the current toplevels.
 */
#include "gtk_harness.hpp"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <optional>

#include "common/app_impl.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/gtk_platform.hpp"
#include "shown_widgets.hpp"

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

// g_object_get() hands out a copy of the string, which is freed here after the return value has
// been built from it. A property that is null reads as empty.
std::string text_property(GtkWindow* dialog, const char* name) {
  gchar* text = nullptr;
  g_object_get(dialog, name, &text, nullptr);
  const gtk::GCharPtr owned(text);
  return text ? text : "";
}

// A label as the user sees it: a mnemonic's underscore is not shown.
std::string shown_label(GtkButton* button) {
  const char* label = gtk_button_get_label(button);
  if (!label) return "";
  if (!gtk_button_get_use_underline(button)) return label;
  std::string shown;
  for (const char* at = label; *at; ++at) {
    // "_Save" gives "Save" and "a__b" gives "a_b", because the character after an underscore is
    // taken as it is. An underscore at the very end has nothing to mark and is kept.
    if (*at == '_' && at[1] != '\0') ++at;
    shown += *at;
  }
  return shown;
}

// The buttons of a dialog's action area, in the order shown.
std::vector<GtkWidget*> dialog_buttons(GtkWindow* dialog) {
  // A dialog without a button box yields no buttons.
  GtkWidget* box = find_widget(GTK_WIDGET(dialog), GTK_TYPE_BUTTON_BOX);
  if (!box) return {};
  std::vector<GtkWidget*> buttons;
  for (GtkWidget* child : children(box)) {
    // Hidden buttons are left out, since a user could not press them.
    if (GTK_IS_BUTTON(child) && gtk_widget_get_visible(child)) buttons.push_back(child);
  }
  return buttons;
}

bool has_style(GtkWidget* widget, const char* style) {
  return gtk_style_context_has_class(gtk_widget_get_style_context(widget), style);
}

// A file chooser's filter in the harness's terms: "*.ext" is the extension,
// "*" alone every file; any other rule stays as GTK has it, so that a test
// sees it.
PanelFilter panel_filter(const ChooserFilter& filter) {
  PanelFilter shown{filter.name, {}};
  // No extensions means every file, so this must be the only pattern: {"*", "*.txt"} is reported
  // as "*" and "txt".
  if (filter.patterns == std::vector<std::string>{"*"}) return shown;
  // A filter without patterns would otherwise look the same as one for every file.
  if (filter.patterns.empty()) shown.extensions.emplace_back("(matches nothing)");
  for (const auto& pattern : filter.patterns) {
    // Only the leading "*." is cut: "*.tar.gz" becomes "tar.gz", while "data*" is passed on
    // unchanged.
    shown.extensions.push_back(pattern.starts_with("*.") ? pattern.substr(2) : pattern);
  }
  return shown;
}

void describe_file_chooser(GtkFileChooser* chooser, Panel& panel) {
  // Every action other than save is reported as open.
  panel.kind = gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE
                   ? Panel::Kind::save
                   : Panel::Kind::open;
  // The name is something the user types into a save panel; an open panel has none to read.
  if (panel.kind == Panel::Kind::save) {
    const gtk::GCharPtr name(gtk_file_chooser_get_current_name(chooser));
    if (name) panel.name = name.get();
  }
  const gtk::GCharPtr folder(gtk_file_chooser_get_current_folder(chooser));
  // The folder can be null, for instance when none is set; the panel's field then keeps its
  // initial value.
  if (folder) panel.folder = folder.get();
  for (const auto& filter : chooser_filters(chooser)) panel.filters.push_back(panel_filter(filter));
  panel.multiple = gtk_file_chooser_get_select_multiple(chooser);
}

void describe_message(GtkWindow* dialog, Panel& panel) {
  panel.kind = Panel::Kind::message;
  panel.text = text_property(dialog, "text");
  panel.secondary_text = text_property(dialog, "secondary-text");
  // The properties above hold what was set on the dialog; this collects the texts found in its
  // widgets, so a test can compare the two.
  panel.texts = shown_texts(GTK_WIDGET(dialog));
  for (GtkWidget* button : dialog_buttons(dialog)) {
    panel.buttons.push_back({.label = shown_label(GTK_BUTTON(button)),
                             .destructive = has_style(button, "destructive-action"),
                             .suggested = has_style(button, "suggested-action"),
                             .is_default = gtk_widget_has_default(button) != FALSE,
                             .focused = gtk_window_get_focus(dialog) == button});
  }
  // The field is set only when the dialog has an entry, so a test can tell a missing field from an
  // empty one.
  if (auto* entry = find_widget(GTK_WIDGET(dialog), GTK_TYPE_ENTRY)) {
    panel.field = gtk_entry_get_text(GTK_ENTRY(entry));
  }
}

}  // namespace

// What the harness records of one window's view.
struct GtkHarness::Watch {
  std::string label;
  // A reference of its own keeps the view alive after its window has closed, so the destructor can
  // still disconnect from it.
  GObjectPtr<WebKitWebView> view;
  // Set once and not cleared by a later load.
  bool loaded = false;
  std::optional<std::string> load_error;
  std::vector<Served> served;
  // Resources still on their way. They are held so that the destructor can disconnect handlers
  // that would otherwise be left with a dangling Watch.
  std::vector<GObjectPtr<WebKitWebResource>> loading;

  static void on_load(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
    // WebKit also reports a load as finished after it has failed, so this alone does not mean
    // success; start() looks at load_error as well.
    if (event == WEBKIT_LOAD_FINISHED) static_cast<Watch*>(self)->loaded = true;
  }

  static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                 gpointer self) {
    static_cast<Watch*>(self)->load_error = std::string(uri) + ": " + error->message;
    // FALSE lets WebKit's own handling of the failure go on.
    return FALSE;
  }

  static void on_resource(WebKitWebView*, WebKitWebResource* resource, WebKitURIRequest*,
                          gpointer self) {
    auto& watch = *static_cast<Watch*>(self);
    // The reference is taken before connecting and dropped in on_finished().
    watch.loading.push_back(gtk::add_ref(resource));
    g_signal_connect(resource, "finished", G_CALLBACK(on_finished), self);
  }

  static void on_finished(WebKitWebResource* resource, gpointer self) {
    auto& watch = *static_cast<Watch*>(self);
    Served served;
    served.uri = webkit_web_resource_get_uri(resource);
    // A resource that failed may have no response; it is still recorded, with its URI and the
    // initial values for the rest.
    if (auto* response = webkit_web_resource_get_response(resource)) {
      if (const char* mime = webkit_uri_response_get_mime_type(response)) served.mime_type = mime;
      served.status = webkit_uri_response_get_status_code(response);
      if (auto* headers = webkit_uri_response_get_http_headers(response)) {
        // Called once for each header as it was added, so a name sent twice is listed twice. The
        // values are not kept.
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char*, gpointer names) {
              static_cast<std::vector<std::string>*>(names)->emplace_back(name);
            },
            &served.header_names);
      }
    }
    watch.served.push_back(std::move(served));
    // Disconnects before the reference is dropped below, after which the resource may no longer
    // exist.
    g_signal_handlers_disconnect_by_data(resource, self);
    std::erase_if(watch.loading, [&](const auto& held) { return held.get() == resource; });
  }
};

GtkHarness::GtkHarness(shell::App app) : app_(std::move(app)) {}

GtkHarness::~GtkHarness() {
  // The handlers hold raw pointers to the watches, so they go first: finishing the application can
  // still make the views emit signals.
  for (auto& watch : watches_) {
    g_signal_handlers_disconnect_by_data(watch->view.get(), watch.get());
    for (auto& resource : watch->loading)
      g_signal_handlers_disconnect_by_data(resource.get(), watch.get());
  }
  finish();
}

void GtkHarness::finish() { impl(app_).finish(); }

Result<std::unique_ptr<GtkHarness>> GtkHarness::start(shell::AppBuilder builder,
                                                      const shell::Settings& settings,
                                                      const shell::AssetSet& assets) {
  auto app = std::move(builder).build(settings, assets);
  if (!app) return std::unexpected(app.error());
  // From here on an early return destroys the harness, whose destructor finishes the application.
  std::unique_ptr<GtkHarness> harness(new GtkHarness(std::move(*app)));
  // The windows exist only after this, so the watches are attached next, before the main loop runs
  // below and delivers the load signals.
  platform(harness->app_).activate();
  for (const auto& window : windows(harness->app_).all()) {
    // Allocated one by one because the signal handlers keep the address, which must not change as
    // the vector grows.
    auto watch = std::make_unique<Watch>();
    watch->label = window->label();
    watch->view = gtk::add_ref(window->view());
    g_signal_connect(window->view(), "load-changed", G_CALLBACK(Watch::on_load), watch.get());
    g_signal_connect(window->view(), "load-failed", G_CALLBACK(Watch::on_load_failed), watch.get());
    g_signal_connect(window->view(), "resource-load-started", G_CALLBACK(Watch::on_resource),
                     watch.get());
    harness->watches_.push_back(std::move(watch));
  }
  // A failed page ends the wait at once instead of using up the timeout. With no windows the
  // condition holds immediately.
  const bool loaded = harness->run_until([&] {
    return std::ranges::all_of(
        harness->watches_, [](const auto& watch) { return watch->loaded || watch->load_error; });
  });
  // Failures are looked at before the timeout, so the caller gets the page's own error even when
  // another page was still loading.
  for (const auto& watch : harness->watches_) {
    if (watch->load_error)
      return std::unexpected(Error{"The page did not load: " + *watch->load_error});
  }
  if (!loaded) return std::unexpected(Error{"The pages did not load in time"});
  return harness;
}

shell::AppHandle GtkHarness::handle() const { return impl(app_).handle(); }

// Null when no open window has the label; web_view() does the same.
GtkWindow* GtkHarness::gtk_window(std::string_view label) const {
  auto* window = windows(app_).find(label);
  return window ? window->window() : nullptr;
}

WebKitWebView* GtkHarness::web_view(std::string_view label) const {
  auto* window = windows(app_).find(label);
  return window ? window->view() : nullptr;
}

// The body runs as the body of an async function: it may use await, and it needs a return to give
// a result. "return [1, 'a'];" comes back as a JSON array. An exception in the script, an unknown
// label and a timeout all come back as errors.
Result<Json> GtkHarness::run_script(std::string_view label, std::string_view body,
                                    std::chrono::milliseconds timeout) {
  auto* view = web_view(label);
  if (!view) return std::unexpected(Error{"There is no open window " + std::string(label)});
  struct Outcome {
    bool done = false;
    Result<Json> result = Json();
  };
  // Shared with the callback, which may come after a timeout.
  auto outcome = std::make_shared<Outcome>();
  // A string view need not end in a null byte, so the text is copied and passed with its length.
  const std::string text(body);
  webkit_web_view_call_async_javascript_function(
      view, text.c_str(), static_cast<gssize>(text.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // The callback's data is a shared pointer on the heap, made below for this call. Taking it
        // over here frees it on every way out.
        const std::unique_ptr<std::shared_ptr<Outcome>> held(
            static_cast<std::shared_ptr<Outcome>*>(data));
        auto& outcome = **held;
        GError* error = nullptr;
        const GObjectPtr<JSCValue> value(webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error));
        outcome.done = true;
        // No value means the call failed and the error is set.
        if (!value) {
          const gtk::GErrorPtr owned(error);
          outcome.result = std::unexpected(Error{owned->message});
          return;
        }
        // A script without a return gives undefined, which has no JSON form; the result stays at
        // its initial null.
        if (jsc_value_is_undefined(value.get())) return;
        const gtk::GCharPtr json(jsc_value_to_json(value.get(), 0));
        // A value that cannot be written as JSON is reported as null too.
        outcome.result = json ? Json::parse(json.get()) : Json();
      },
      new std::shared_ptr<Outcome>(outcome));
  // Giving up does not stop the script; its callback later writes to the outcome it still shares.
  if (!run_until([&] { return outcome->done; }, timeout)) {
    return std::unexpected(Error{"The script did not finish in time"});
  }
  return std::move(outcome->result);
}

// Returns whether the condition came true. It is tested before the first iteration, so one that
// already holds succeeds even with a timeout of zero.
bool GtkHarness::loop_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A tick wakes the blocking iteration so that the deadline is seen.
  const gtk::GSourcePtr tick(g_timeout_source_new(20));
  g_source_set_callback(
      tick.get(), [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
  g_source_attach(tick.get(), nullptr);
  bool met = done();
  while (!met && std::chrono::steady_clock::now() < deadline) {
    // Blocks until some source is ready, which the tick limits to about 20 ms; the deadline can be
    // overrun by that much and by the time the handlers take.
    g_main_context_iteration(nullptr, TRUE);
    met = done();
  }
  // The context holds a reference of its own, so letting go of the pointer would not stop the
  // tick.
  g_source_destroy(tick.get());
  return met;
}

void GtkHarness::loop_for(std::chrono::milliseconds duration) {
  // A condition that is never met makes the loop run for the whole duration.
  loop_until([] { return false; }, duration);
}

const std::vector<Served>& GtkHarness::served(std::string_view label) const {
  // Static, so that the reference returned for an unknown label stays valid.
  static const std::vector<Served> kNone;
  for (const auto& watch : watches_) {
    if (watch->label == label) return watch->served;
  }
  return kNone;
}

std::size_t Harness::shown_windows() {
  // Counts every mapped toplevel, dialogs included.
  return std::ranges::count_if(GtkHarness::toplevels(), [](GtkWindow* window) {
    return gtk_widget_get_mapped(GTK_WIDGET(window));
  });
}

std::vector<GtkWindow*> GtkHarness::toplevels() {
  // Only the list is owned. The windows are borrowed, so a pointer may dangle once the main loop
  // has run and closed its window.
  const gtk::GListPtr list(gtk_window_list_toplevels());
  std::vector<GtkWindow*> windows;
  for (GList* it = list.get(); it; it = it->next) windows.push_back(GTK_WINDOW(it->data));
  return windows;
}

GtkWindow* GtkHarness::wait_for_toplevel(const std::function<bool(GtkWindow*)>& match,
                                         std::chrono::milliseconds timeout) {
  GtkWindow* found = nullptr;
  // The result is not needed: found stays null on a timeout. The match is called again on each
  // pass, so it should have no side effects.
  run_until(
      [&] {
        for (auto* window : toplevels()) {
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

Result<std::unique_ptr<Harness>> Harness::start(shell::AppBuilder builder,
                                                const shell::Settings& settings,
                                                const shell::AssetSet& assets) {
  return GtkHarness::start(std::move(builder), settings, assets);
}

Result<std::unique_ptr<AppHarness>> AppHarness::start(shell::AppBuilder builder,
                                                      const shell::Settings& settings,
                                                      const shell::AssetSet& assets) {
  return GtkHarness::start(std::move(builder), settings, assets);
}

bool GtkHarness::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return loop_until(done, timeout);
}

std::optional<WindowState> GtkHarness::window(std::string_view label) const {
  auto* found = windows(app_).find(label);
  if (!found) return std::nullopt;
  GtkWindow* window = found->window();
  GtkAllocation view{};
  // The size is that of the view, so whatever the window adds around it is not counted.
  gtk_widget_get_allocation(GTK_WIDGET(found->view()), &view);
  const char* title = gtk_window_get_title(window);
  return WindowState{.title = title ? title : "",
                     .resizable = gtk_window_get_resizable(window) != FALSE,
                     .shown = gtk_widget_get_mapped(GTK_WIDGET(window)) != FALSE,
                     .width = view.width,
                     .height = view.height};
}

void GtkHarness::request_close(std::string_view label) {
  // Goes the way of the user's close button, so the application may refuse it. GTK sends the
  // request from the main loop, and the window is still there when this returns.
  if (auto* window = gtk_window(label)) gtk_window_close(window);
}

std::vector<Panel> GtkHarness::panels() const {
  std::vector<Panel> panels;
  const auto& open = windows(app_).all();
  const auto label_of = [&](GtkWindow* window) -> std::optional<std::string_view> {
    for (const auto& app_window : open) {
      if (app_window->window() == window) return app_window->label();
    }
    return std::nullopt;
  };
  for (GtkWindow* window : toplevels()) {
    // Every toplevel that is not one of the application's windows counts as a panel, including
    // those not yet shown.
    if (label_of(window)) continue;
    Panel& panel = panels.emplace_back();
    panel.id = reinterpret_cast<std::uintptr_t>(window);
    panel.shown = gtk_widget_get_mapped(GTK_WIDGET(window));
    panel.modal = gtk_window_get_modal(window);
    // A panel over an application window gets that window's label; one over another panel gets
    // that panel's id instead. With no parent neither is set.
    if (GtkWindow* parent = gtk_window_get_transient_for(window)) {
      if (const auto label = label_of(parent)) {
        panel.window = *label;
      } else {
        panel.over = reinterpret_cast<std::uintptr_t>(parent);
      }
    }
    if (const char* title = gtk_window_get_title(window)) panel.title = title;
    if (GTK_IS_FILE_CHOOSER_DIALOG(window)) {
      describe_file_chooser(GTK_FILE_CHOOSER(window), panel);
    } else if (GTK_IS_MESSAGE_DIALOG(window)) {
      describe_message(window, panel);
    }
  }
  return panels;
}

GtkWindow* GtkHarness::toplevel_of(const Panel& panel) {
  for (GtkWindow* window : toplevels()) {
    // The address is only compared and never followed, so a panel that has gone yields null.
    if (reinterpret_cast<std::uintptr_t>(window) == panel.id) return window;
  }
  return nullptr;
}

bool GtkHarness::choose_file(const Panel& panel, const std::filesystem::path& path) {
  GtkWindow* window = toplevel_of(panel);
  if (!window || !GTK_IS_FILE_CHOOSER_DIALOG(window)) return false;
  auto* chooser = GTK_FILE_CHOOSER(window);
  // A save panel may name a file that does not exist, so folder and name are set apart:
  // "/tmp/a/x.tlxc" gives "/tmp/a" and "x.tlxc".
  if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else {
    // As a click in the list would, once its folder has loaded: the panel
    // does not answer before that.
    if (!gtk_file_chooser_select_filename(chooser, path.c_str())) return false;
    const bool chosen = run_until([&] {
      // Polled until the chooser reports exactly this path, so the path has to be written the way
      // GTK returns it.
      const gtk::GCharPtr chosen(gtk_file_chooser_get_filename(chooser));
      return chosen && chosen.get() == path.native();
    });
    if (!chosen) return false;
  }
  gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  return true;
}

void GtkHarness::cancel(const Panel& panel) {
  if (GtkWindow* window = toplevel_of(panel)) {
    gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
  }
}

void GtkHarness::press(const Panel& panel, std::string_view button) {
  GtkWindow* window = toplevel_of(panel);
  if (!window) return;
  for (GtkWidget* shown : dialog_buttons(window)) {
    // Returns right after the click, since the handler may destroy the dialog and with it the
    // buttons in the list.
    if (shown_label(GTK_BUTTON(shown)) == button) return gtk_button_clicked(GTK_BUTTON(shown));
  }
  // Reached only when the panel is there but the label is not; a panel that has gone is passed
  // over silently.
  ADD_FAILURE() << "The panel has no button " << button;
}

void GtkHarness::dismiss(const Panel& panel) {
  if (GtkWindow* window = toplevel_of(panel)) {
    // The response GTK gives when a dialog is closed by its window's close button, as distinct
    // from pressing cancel.
    gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
  }
}

void GtkHarness::fill_field(const Panel& panel, std::string_view text) {
  GtkWindow* window = toplevel_of(panel);
  auto* entry = window ? find_widget(GTK_WIDGET(window), GTK_TYPE_ENTRY) : nullptr;
  // Covers both a panel that has gone and one without an entry.
  if (!entry) {
    ADD_FAILURE() << "The panel has no field";
    return;
  }
  gtk_entry_set_text(GTK_ENTRY(entry), std::string(text).c_str());
}

}  // namespace test
