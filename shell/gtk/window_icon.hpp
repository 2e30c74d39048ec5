#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "gtk/gobject_ptr.hpp"
#include "shell/image.hpp"

namespace shell::gtk {

// `icon` (not empty) as an image that borrows its pixels, which must outlive
// it.
GObjectPtr<GdkPixbuf> icon_pixbuf(const Image& icon);

// Makes `icon` the icon of every window created from now on; an empty icon
// leaves windows to the desktop's default.
void set_default_window_icon(const Image& icon);

}  // namespace shell::gtk
