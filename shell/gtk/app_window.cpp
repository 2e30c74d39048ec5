/*
 * Runs one window from construction to close, around a web view that loads the configured page.
 * Closing is a conversation: the window's delete event is held back while the page is asked, and
 * the page's answer or a timeout then settles it. A settled close goes through
 * `close_without_asking()`, which sends the same event again with `closing_` set so that it
 * passes. When the web process ends, `calls_` decides between loading the page again and showing a
 * message whose dismissal closes the window.
 */
#include "gtk/app_window.hpp"

#include "common/app_url.hpp"
#include "common/page_events.hpp"
#include "common/window_rules.hpp"
#include "gtk/compositing.hpp"
#include "gtk/context_menu.hpp"
#include "gtk/navigation_policy.hpp"
#include "gtk/page_event.hpp"
#include "gtk/script_dialogs.hpp"
#include "gtk/window_fit.hpp"

namespace shell::gtk {
namespace {

GObjectPtr<WebKitSettings> view_settings() {
  GObjectPtr<WebKitSettings> settings(webkit_settings_new());
  webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), FALSE);
  choose_compositing(settings.get());
  return settings;
}

// Context and content manager are given at creation because WebKit accepts them only then. `sink`
// takes over the new widget's floating reference.
GObjectPtr<WebKitWebView> make_view(WebKitWebContext* context) {
  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  auto settings = view_settings();
  return sink(WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                           "user-content-manager", content.get(), "settings",
                                           settings.get(), nullptr)));
}

}  // namespace

// `calls` and `window` are kept by reference and must outlive this object; `settings` is read only
// in here.
AppWindow::AppWindow(detail::PageCalls& calls, GtkApplication* application,
                     WebKitWebContext* context, const WindowSettings& window,
                     const Settings& settings, const MainLoopQueue& queue)
    : calls_(calls),
      settings_(window),
      view_(make_view(context)),
      window_(add_ref(GTK_WINDOW(gtk_application_window_new(application)))) {
  GtkWindow* gtk_window = window_.get();
  gtk_window_set_title(gtk_window, std::string(window.title).c_str());
  gtk_window_set_resizable(gtk_window, window.resizable);
  gtk_window_set_deletable(gtk_window, window.closable);
  gtk_window_set_decorated(gtk_window, window.decorations);
  gtk_window_set_focus_on_map(gtk_window, window.focus);
  if (window.center) gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
  // The view asks for exactly the content size; the window, which cannot be
  // resized, grows around it (and around a menu bar, should it get one).
  gtk_widget_set_size_request(GTK_WIDGET(view_.get()), window.width, window.height);
  // Except where the screen is too small for it; the page then scrolls.
  fit_to_work_area(gtk_window, GTK_WIDGET(view_.get()), window.width, window.height);
  gtk_container_add(GTK_CONTAINER(gtk_window), GTK_WIDGET(view_.get()));
  if (!window.file_drop) gtk_drag_dest_unset(GTK_WIDGET(view_.get()));

  keep_on_app_pages(view_.get());
  limit_context_menu(view_.get());
  show_script_dialogs_natively(view_.get());
  // Made before `open()` loads anything, so the first document already gets the bridge's scripts.
  if (settings.bridge)
    bridge_ = std::make_unique<Bridge>(calls, std::string(window.label), view_.get(), queue);

  g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(on_web_process_terminated),
                   this);
  g_signal_connect(gtk_window, "destroy", G_CALLBACK(on_destroy), this);
  g_signal_connect(gtk_window, "delete-event", G_CALLBACK(on_delete), this);
  // Connected after the default handler, because that is what creates the GdkWindow `on_realize`
  // works on.
  g_signal_connect_after(gtk_window, "realize", G_CALLBACK(on_realize), this);
}

// The pending answer, the timer, the signal handlers and the farewell panel all hold `this`, so
// they go before the widget does. With the handlers disconnected, destroying the window no longer
// calls back into this object.
AppWindow::~AppWindow() {
  settle_close_request(false);
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  g_signal_handlers_disconnect_by_data(view_.get(), this);
  farewell_.reset();
  bridge_.reset();
  if (open_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void AppWindow::open() {
  webkit_web_view_load_uri(view_.get(), detail::app_url(settings_.url).c_str());
  if (!settings_.visible) return;
  gtk_widget_show_all(GTK_WIDGET(window_.get()));
  if (settings_.focus) gtk_window_present(window_.get());
}

void AppWindow::close_without_asking() {
  if (!open_) return;
  settle_close_request(false);
  // Set before the close, whose delete event would otherwise put the question to the page again.
  closing_ = true;
  gtk_window_close(window_.get());
}

// TRUE stops GTK's default handling, which would destroy the window.
gboolean AppWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  return static_cast<AppWindow*>(self)->ask_page_before_closing() ? TRUE : FALSE;
}

bool AppWindow::ask_page_before_closing() {
  if (closing_) return false;
  // A second click on the close button neither repeats the question nor restarts the wait.
  if (close_question_) return true;  // asked already
  close_question_.reset(g_cancellable_new());
  deliver_page_event(view_.get(), detail::kCloseRequestEvent, close_question_.get(),
                     [this](PageAnswer answer) {
                       // No answer counts as consent: only an answer that keeps the window open
                       // prevents the close.
                       settle_close_request(!answer || !detail::keeps_window_open(*answer));
                     });
  close_wait_.reset(g_timeout_source_new(detail::kCloseAnswerWait.count()));
  g_source_set_callback(close_wait_.get(), on_close_answer_late, this, nullptr);
  g_source_attach(close_wait_.get(), nullptr);
  return true;
}

gboolean AppWindow::on_close_answer_late(gpointer self) {
  static_cast<AppWindow*>(self)->settle_close_request(true);
  return G_SOURCE_REMOVE;
}

// Clears question and timer before closing, so the nested call from `close_without_asking()` finds
// nothing left to do. With `close` false the window stays, and the next attempt asks afresh.
void AppWindow::settle_close_request(bool close) {
  if (close_question_) g_cancellable_cancel(close_question_.get());
  close_question_.reset();
  if (close_wait_) g_source_destroy(close_wait_.get());
  close_wait_.reset();
  if (close) close_without_asking();
}

void AppWindow::restart_page() {
  webkit_web_view_terminate_web_process(view_.get());
  // Called directly, since the signal handler ignores a process terminated through the API.
  page_ended();
}

void AppWindow::page_ended() {
  const auto end = calls_.page_ended(label());
  if (end.reload) {
    // Goes back to the configured page, not to wherever the user had navigated.
    webkit_web_view_load_uri(view_.get(), detail::app_url(settings_.url).c_str());
    return;
  }
  farewell_ = std::make_unique<MessagePanel>(window_.get(), end.message,
                                             // The page is gone, so there is nobody to ask.
                                             [this] { close_without_asking(); });
}

void AppWindow::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
  // Ended on request: whoever asked carries on.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  static_cast<AppWindow*>(self)->page_ended();
}

void AppWindow::on_destroy(GtkWidget*, gpointer self) {
  // Keeps the destructor from destroying the widget a second time.
  static_cast<AppWindow*>(self)->open_ = false;
}

void AppWindow::on_realize(GtkWidget* widget, gpointer self) {
  // What the window manager offers in the title bar and window menu.
  const auto& window = static_cast<AppWindow*>(self)->settings_;
  // Flags add up from moving alone: a fixed-size window that can be minimized and closed, but not
  // maximized, gets MOVE, MINIMIZE and CLOSE.
  int functions = GDK_FUNC_MOVE;
  if (window.resizable) functions |= GDK_FUNC_RESIZE;
  if (detail::can_maximize(window)) functions |= GDK_FUNC_MAXIMIZE;
  if (window.minimizable) functions |= GDK_FUNC_MINIMIZE;
  if (window.closable) functions |= GDK_FUNC_CLOSE;
  gdk_window_set_functions(gtk_widget_get_window(widget), static_cast<GdkWMFunction>(functions));
}

}  // namespace shell::gtk
