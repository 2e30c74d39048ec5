#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include "common/page_calls.hpp"
#include "gtk/bridge.hpp"
#include "gtk/dialog_panels.hpp"
#include "gtk/gobject_ptr.hpp"
#include "shell/settings.hpp"

namespace shell::gtk {

// One configured window: a GtkApplicationWindow whose content is a web view
// of exactly the configured size, kept on the application's pages.
class AppWindow {
 public:
  AppWindow(detail::PageCalls& calls, GtkApplication* application, WebKitWebContext* context,
            const WindowSettings& window, const Settings& settings, const MainLoopQueue& queue);
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;
  ~AppWindow();

  std::string_view label() const { return settings_.label; }
  GtkWindow* window() const { return window_.get(); }
  WebKitWebView* view() const { return view_.get(); }
  // False once the window has been closed.
  bool is_open() const { return open_; }

  // Loads the configured page and shows the window as configured.
  void open();

  // Ends the page's web process and carries on as when it ends unexpectedly,
  // for a page whose accessibility connection was lost.
  void restart_page();

  // Closes the window without asking its page. Every other way to close it
  // (the title bar, Close Window, Quit) puts the close request to the page
  // first, which answers whether the window may close.
  void close_without_asking();

 private:
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_realize(GtkWidget*, gpointer self);
  void page_ended();
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_close_answer_late(gpointer self);

  // Whether the window stays open for now: until the page has answered, or
  // for good when it keeps the window.
  bool ask_page_before_closing();
  void settle_close_request(bool close);
  static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                        gpointer self);

  detail::PageCalls& calls_;
  const WindowSettings& settings_;
  GObjectPtr<WebKitWebView> view_;
  GObjectPtr<GtkWindow> window_;
  std::unique_ptr<Bridge> bridge_;
  // Says why the window closes after its page ended for good.
  std::unique_ptr<MessagePanel> farewell_;
  bool open_ = true;
  bool closing_ = false;  // closing without asking
  // While the page is asked: what cancels its answer, and the wait for it.
  GObjectPtr<GCancellable> close_question_;
  GSourcePtr close_wait_;
};

}  // namespace shell::gtk
