#include "gtk/dialog_panels.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace shell::gtk {

void add_file_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& filter : filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();  // the chooser sinks it
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(gtk_filter, ("*." + extension).c_str());
    if (filter.extensions.empty()) gtk_file_filter_add_pattern(gtk_filter, "*");
    // The first one added is the one chosen.
    gtk_file_chooser_add_filter(chooser, gtk_filter);
  }
}

FilePanel::FilePanel(GtkWindow* parent, const OpenRequest& request,
                     UniqueFunction<void(FileAnswer)> done)
    : chooser_(gtk_file_chooser_native_new(request.title ? request.title->c_str() : "Open File",
                                           parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open",
                                           "_Cancel")),
      answer_(std::move(done)) {
  // For a folder that is gone, GTK starts in the nearest one above it.
  if (request.directory) {
    gtk_file_chooser_set_current_folder(chooser(), request.directory->c_str());
  }
  add_file_filters(chooser(), request.filters);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser_.get()), TRUE);
  g_signal_connect(chooser_.get(), "response", G_CALLBACK(on_response), this);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(chooser_.get()));
}

FilePanel::~FilePanel() {
  g_signal_handlers_disconnect_by_data(chooser_.get(), this);
  gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser_.get()));
  // answer_ goes next: unanswered, it tells the caller that the panel closed.
}

void FilePanel::on_response(GtkNativeDialog*, gint response, gpointer self) {
  auto& panel = *static_cast<FilePanel*>(self);
  if (response != GTK_RESPONSE_ACCEPT) {
    panel.answer_.give(std::nullopt);
    return;
  }
  const GCharPtr uri(gtk_file_chooser_get_uri(panel.chooser()));
  if (!uri) {
    panel.answer_.give(std::unexpected(Error{"The open panel gave no location"}));
    return;
  }
  panel.answer_.give(FileLocation(uri.get()));
}

MessagePanel::MessagePanel(GtkWindow* parent, const std::string& text, UniqueFunction<void()> done)
    : dialog_(add_ref(gtk_message_dialog_new(
          parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
          GTK_MESSAGE_INFO, GTK_BUTTONS_OK, "%s", text.c_str()))),
      answer_(std::move(done)) {
  g_signal_connect(dialog_.get(), "response", G_CALLBACK(on_response), this);
  gtk_widget_show(dialog_.get());
}

MessagePanel::~MessagePanel() {
  g_signal_handlers_disconnect_by_data(dialog_.get(), this);
  gtk_widget_destroy(dialog_.get());
}

void MessagePanel::on_response(GtkDialog* dialog, gint, gpointer self) {
  auto& panel = *static_cast<MessagePanel*>(self);
  gtk_widget_hide(GTK_WIDGET(dialog));
  panel.answer_.give();
}

}  // namespace shell::gtk
