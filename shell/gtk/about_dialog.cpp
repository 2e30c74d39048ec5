#include "gtk/about_dialog.hpp"

#include <optional>
#include <string>

namespace shell::gtk {
namespace {

const char* text_or_null(const std::optional<std::string>& text) {
  return text ? text->c_str() : nullptr;
}

// GTK shows one version line: the version, followed by the short version in
// parentheses when the two differ.
std::optional<std::string> version_text(const menu::AboutRecord& record) {
  if (record.version && record.short_version && *record.version != *record.short_version) {
    return *record.version + " (" + *record.short_version + ")";
  }
  return record.version ? record.version : record.short_version;
}

// Credits go under the comments, on the dialog's first page: GTK's credit
// sections sit behind a button, and the credits are meant to be seen at once.
std::optional<std::string> comments_text(const menu::AboutRecord& record) {
  if (record.comments && record.credits) return *record.comments + "\n" + *record.credits;
  return record.comments ? record.comments : record.credits;
}

}  // namespace

void show_about_dialog(GtkWindow* parent, const menu::AboutRecord& record) {
  auto* dialog = GTK_ABOUT_DIALOG(gtk_about_dialog_new());

  gtk_about_dialog_set_program_name(dialog, text_or_null(record.name));
  // Without this GTK shows its "image-missing" icon as the logo.
  gtk_about_dialog_set_logo_icon_name(dialog, text_or_null(record.icon));
  gtk_about_dialog_set_version(dialog, text_or_null(version_text(record)));
  gtk_about_dialog_set_copyright(dialog, text_or_null(record.copyright));
  gtk_about_dialog_set_comments(dialog, text_or_null(comments_text(record)));
  if (record.authors) {
    const char* authors[] = {record.authors->c_str(), nullptr};
    gtk_about_dialog_set_authors(dialog, authors);
  }
  if (record.license) {
    gtk_about_dialog_set_license(dialog, record.license->c_str());
    gtk_about_dialog_set_wrap_license(dialog, TRUE);
  }
  gtk_about_dialog_set_website(dialog, text_or_null(record.website));
  gtk_about_dialog_set_website_label(dialog, text_or_null(record.website_label));

  auto* window = GTK_WINDOW(dialog);
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_transient_for(window, parent);
  gtk_window_set_destroy_with_parent(window, TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_window_present(window);
}

}  // namespace shell::gtk
