#include "gtk/about_dialog.hpp"

#include <optional>
#include <string>

#include "gtk/window_icon.hpp"

namespace shell::gtk {
namespace {

const char* text_or_null(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

}  // namespace

void show_about_dialog(GtkWindow* parent, const menu::AboutRecord& record) {
  auto* dialog = GTK_ABOUT_DIALOG(gtk_about_dialog_new());

  gtk_about_dialog_set_program_name(dialog, text_or_null(record.name));
  if (record.icon.empty()) {
    // Without this GTK shows its "image-missing" icon as the logo.
    gtk_about_dialog_set_logo_icon_name(dialog, nullptr);
  } else {
    gtk_about_dialog_set_logo(dialog, icon_pixbuf(record.icon).get());
  }
  gtk_about_dialog_set_version(dialog, text_or_null(record.version));
  gtk_about_dialog_set_copyright(dialog, text_or_null(record.copyright));
  // Credits go in the comments, on the dialog's first page: GTK's credit
  // sections sit behind a button, and the credits are meant to be seen at
  // once.
  gtk_about_dialog_set_comments(dialog, text_or_null(record.credits));

  auto* window = GTK_WINDOW(dialog);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_transient_for(window, parent);
  gtk_window_set_destroy_with_parent(window, TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_window_present(window);
}

}  // namespace shell::gtk
