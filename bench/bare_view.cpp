// The floor for any host on this engine: a window holding nothing but a
// WebKitGTK view with its defaults, of the wizard's content size, on the same
// page files straight from disk.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>

#include "first_page.hpp"
#include "page_places.hpp"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 735;

struct GFree {
  void operator()(gchar* text) const noexcept { g_free(text); }
};

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  bench::report_first_page();
  bench::answer_places();

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Bare WebKitGTK view");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  GtkWidget* view = webkit_web_view_new();
  gtk_widget_set_size_request(view, kWidth, kHeight);
  gtk_container_add(GTK_CONTAINER(window), view);

  const std::unique_ptr<gchar, GFree> uri(
      g_filename_to_uri(GCW_UI_DIR "/index.html", nullptr, nullptr));
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), uri.get());
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
