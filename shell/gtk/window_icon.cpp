#include "gtk/window_icon.hpp"

#include <gtk/gtk.h>

namespace shell::gtk {

GObjectPtr<GdkPixbuf> icon_pixbuf(const Image& icon) {
  // The pixels are a constant of the program, so the image borrows them.
  const GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  return GObjectPtr<GdkPixbuf>(gdk_pixbuf_new_from_bytes(bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8,
                                                         icon.width, icon.height, icon.width * 4));
}

void set_default_window_icon(const Image& icon) {
  if (icon.empty()) {
    gtk_window_set_default_icon_list(nullptr);
    return;
  }
  gtk_window_set_default_icon(icon_pixbuf(icon).get());
}

}  // namespace shell::gtk
