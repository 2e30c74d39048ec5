#include "gtk/window_fit.hpp"

#include <algorithm>

namespace shell::gtk {
namespace {

struct ContentSize {
  GtkWidget* content;  // lives as long as the window
  int width;
  int height;
};

// The frame is known only once the window manager has put the window on
// screen, so this runs when it is mapped, not before.
gboolean on_map(GtkWidget* widget, GdkEvent*, gpointer data) {
  const auto& asked = *static_cast<const ContentSize*>(data);
  GdkWindow* shown = gtk_widget_get_window(widget);
  GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(shown), shown);
  if (!monitor) return FALSE;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  GdkRectangle frame{};
  gdk_window_get_frame_extents(shown, &frame);
  const int too_wide = std::max(0, frame.width - area.width);
  const int too_high = std::max(0, frame.height - area.height);
  if (too_wide == 0 && too_high == 0) return FALSE;
  gtk_widget_set_size_request(asked.content, std::max(1, asked.width - too_wide),
                              std::max(1, asked.height - too_high));
  auto* window = GTK_WINDOW(widget);
  if (gtk_window_get_resizable(window)) {
    int width = 0;
    int height = 0;
    gtk_window_get_size(window, &width, &height);
    gtk_window_resize(window, std::max(1, width - too_wide), std::max(1, height - too_high));
  }
  // The frame's corner, as the window manager places it.
  gtk_window_move(window, area.x + (area.width - (frame.width - too_wide)) / 2,
                  area.y + (area.height - (frame.height - too_high)) / 2);
  return FALSE;
}

void free_size(gpointer data, GClosure*) { delete static_cast<ContentSize*>(data); }

}  // namespace

void fit_to_work_area(GtkWindow* window, GtkWidget* content, int width, int height) {
  g_signal_connect_data(window, "map-event", G_CALLBACK(on_map),
                        new ContentSize{content, width, height}, free_size, GConnectFlags{});
}

}  // namespace shell::gtk
