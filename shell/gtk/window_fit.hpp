#pragma once

#include <gtk/gtk.h>

namespace shell::gtk {

// Once `window` is on screen with its frame: when the work area of its
// monitor cannot hold it, `content`, asked for at `width` x `height`, is
// shrunk until the window, frame and all, fits, and the window is centred in
// the work area again; content that scrolls keeps everything reachable. A
// work area that holds the window changes nothing.
void fit_to_work_area(GtkWindow* window, GtkWidget* content, int width, int height);

}  // namespace shell::gtk
