#include "gtk/window_icon.hpp"

#include <gtk/gtk.h>

#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {

void set_default_window_icon(const WindowIcon& icon) {
  if (icon.rgba.empty()) {
    gtk_window_set_default_icon_list(nullptr);
    return;
  }
  // The pixels are a constant of the program, so the image borrows them.
  const GBytesPtr bytes(g_bytes_new_static(icon.rgba.data(), icon.rgba.size()));
  const GObjectPtr<GdkPixbuf> image(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
  gtk_window_set_default_icon(image.get());
}

}  // namespace shell::gtk
