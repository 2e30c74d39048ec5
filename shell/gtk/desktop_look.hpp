#pragma once

#include <gtk/gtk.h>

#include <string>

#include "gtk/gobject_ptr.hpp"

// The desktop's colour scheme and contrast, as the settings portal gives
// them, handed to GTK, which does not read them itself. WebKit takes the
// page's prefers-color-scheme and prefers-contrast from GTK's settings (the
// dark preference, and the theme named "HighContrast"), and GTK draws the
// menu bar from the same, so the page and the menu bar go dark, or high in
// contrast, together.
namespace shell::gtk {

class DesktopLook {
 public:
  // Follows the portal of the session bus, where there is one, for as long
  // as this lives.
  explicit DesktopLook(GtkSettings* settings);
  DesktopLook(const DesktopLook&) = delete;
  DesktopLook& operator=(const DesktopLook&) = delete;
  ~DesktopLook();

 private:
  static void on_bus(GObject*, GAsyncResult* result, gpointer self);
  static void on_read(GObject* bus, GAsyncResult* result, gpointer self);
  static void on_changed(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                         GVariant* parameters, gpointer self);
  void apply(const char* key, GVariant* value);

  GObjectPtr<GtkSettings> settings_;
  GObjectPtr<GCancellable> cancellable_;
  GObjectPtr<GDBusConnection> bus_;
  unsigned subscription_ = 0;
  // GTK's own, kept for when the portal asks for nothing.
  bool dark_without_portal_ = false;
  std::string theme_without_portal_;
};

}  // namespace shell::gtk
