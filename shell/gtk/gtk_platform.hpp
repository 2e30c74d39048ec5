#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "common/platform.hpp"
#include "gtk/a11y_bus_folder.hpp"
#include "gtk/desktop_look.hpp"
#include "gtk/gobject_ptr.hpp"
#include "gtk/main_loop.hpp"
#include "gtk/panel_host.hpp"
#include "gtk/window_list.hpp"

namespace shell::gtk {

// The GTK application: a GtkApplication whose activation opens the windows
// that the settings list. It runs once for its user: a later start hands its
// documents to the running one, as the desktop's open request does.
class GtkPlatform final : public detail::Platform {
 public:
  // `a11y_bus`: where the web processes' accessibility bus proxy listens, if
  // anywhere.
  GtkPlatform(const Settings& settings, const AssetSet& assets, detail::PageCalls& calls,
              std::unique_ptr<A11yBusFolder> a11y_bus);
  GtkPlatform(const GtkPlatform&) = delete;
  GtkPlatform& operator=(const GtkPlatform&) = delete;
  ~GtkPlatform() override;

  Result<void> prepare(const ProductInfo& product) override;
  Result<void> install(const menu::Menu& menu) override;
  int run() override;
  // Activates the application as the desktop does when it starts it, for
  // GTK's test harness.
  void activate();
  void close() override;
  detail::PanelHost& panels() override { return panels_; }

  const WindowList& windows() const { return windows_; }

 private:
  static void on_activate(GApplication*, gpointer self);
  static void on_open(GApplication*, GFile** files, gint count, const gchar* hint, gpointer self);
  void open_windows();
  // Shows the window that documents go to; tells its page when the host took
  // one.
  void bring_forward(bool document_taken);
  // A later start, while the application already runs: hands it this start's
  // documents, or only brings its window forward.
  int hand_to_running_instance();

  const Settings& settings_;
  const AssetSet& assets_;
  detail::PageCalls& calls_;
  const std::unique_ptr<A11yBusFolder> a11y_bus_;
  GObjectPtr<GtkApplication> application_;
  std::unique_ptr<DesktopLook> look_;  // from the first window on
  GObjectPtr<WebKitWebContext> web_context_;
  WindowList windows_;
  MainLoopQueue queue_;
  GtkPanelHost panels_{windows_, queue_};
  menu::Menu menu_;  // installed; each window gets the actions of its page items
};

}  // namespace shell::gtk
