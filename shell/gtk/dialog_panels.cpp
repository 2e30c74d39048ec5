/*
 * Shows GTK's open-file chooser, messages and questions without blocking, and turns the user's
 * response into an answer for the caller. A panel's constructor builds the dialog, connects
 * on_response with the panel itself as user data, shows the dialog and returns; the response
 * arrives later from the main loop. Each destructor disconnects that handler before it destroys
 * the dialog, so GTK keeps no pointer to a panel that is gone.
 */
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
    // A GtkFileFilter without rules matches nothing, so an empty list needs "*". Extensions come
    // without their dot: {"png", "jpg"} gives "*.png" and "*.jpg".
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
  // Cancel and closing the chooser both end here, with an empty answer rather than an error.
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

GtkWidget* new_message_dialog(GtkWindow* parent, GtkMessageType type, const std::string& text,
                              const std::string& secondary_text) {
  // GTK reads this argument as a printf format, so the text goes through "%s" and a "100%" in it
  // shows as written.
  GtkWidget* dialog = gtk_message_dialog_new(
      parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
      GTK_BUTTONS_NONE, "%s", text.c_str());
  if (!secondary_text.empty()) {
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s",
                                             secondary_text.c_str());
  }
  if (const char* name = g_get_application_name()) gtk_window_set_title(GTK_WINDOW(dialog), name);
  return dialog;
}

GtkWidget* add_dialog_button(GtkDialog* dialog, const std::string& label, gint response) {
  GtkWidget* button = gtk_dialog_add_button(dialog, label.c_str(), response);
  // gtk_dialog_add_button() turns mnemonics on, which would show "Save_as" as "Saveas" with its
  // "a" underlined.
  gtk_button_set_use_underline(GTK_BUTTON(button), FALSE);
  return button;
}

// GTK owns a toplevel's first reference and drops it when the dialog is destroyed, also along with
// its parent. The added reference keeps dialog_ valid until the destructor has used it.
MessagePanel::MessagePanel(GtkWindow* parent, const std::string& text, UniqueFunction<void()> done)
    : dialog_(add_ref(new_message_dialog(parent, GTK_MESSAGE_INFO, text, {}))),
      answer_(std::move(done)) {
  add_dialog_button(GTK_DIALOG(dialog_.get()), "OK", GTK_RESPONSE_OK);
  g_signal_connect(dialog_.get(), "response", G_CALLBACK(on_response), this);
  gtk_widget_show(dialog_.get());
}

MessagePanel::~MessagePanel() {
  g_signal_handlers_disconnect_by_data(dialog_.get(), this);
  gtk_widget_destroy(dialog_.get());
}

// The response is ignored, as OK and closing the dialog mean the same. Hiding takes the dialog off
// the screen at once; destroying it is left to the destructor.
void MessagePanel::on_response(GtkDialog* dialog, gint, gpointer self) {
  auto& panel = *static_cast<MessagePanel*>(self);
  gtk_widget_hide(GTK_WIDGET(dialog));
  panel.answer_.give();
}

QuestionPanel::QuestionPanel(GtkWindow* parent, const detail::Question& question,
                             UniqueFunction<void(detail::QuestionAnswer)> done)
    : dialog_(add_ref(new_message_dialog(parent, GTK_MESSAGE_QUESTION, question.text,
                                         question.secondary_text))),
      cancel_button_(question.cancel_button),
      answer_(std::move(done)) {
  auto* dialog = GTK_DIALOG(dialog_.get());
  // A button's index is its response id, so three buttons answer 0, 1 and 2. GTK's own responses
  // are negative and cannot be mistaken for one.
  for (std::size_t index = 0; index < question.buttons.size(); ++index) {
    GtkWidget* button =
        add_dialog_button(dialog, question.buttons[index], static_cast<gint>(index));
    GtkStyleContext* style = gtk_widget_get_style_context(button);
    if (question.destructive_button == index)
      gtk_style_context_add_class(style, "destructive-action");
    if (question.default_button == index) gtk_style_context_add_class(style, "suggested-action");
  }
  if (question.default_button) {
    gtk_dialog_set_default_response(dialog, static_cast<gint>(*question.default_button));
  }
  g_signal_connect(dialog_.get(), "response", G_CALLBACK(on_response), this);
  gtk_widget_show(dialog_.get());
  // The default button takes the focus too, so Enter and Space both choose it.
  if (question.default_button) {
    GtkWidget* button =
        gtk_dialog_get_widget_for_response(dialog, static_cast<gint>(*question.default_button));
    // Null when default_button is not the index of a button added above.
    if (button) gtk_widget_grab_focus(button);
  }
}

QuestionPanel::~QuestionPanel() {
  g_signal_handlers_disconnect_by_data(dialog_.get(), this);
  gtk_widget_destroy(dialog_.get());
  // Destroyed while still waiting, the question is answered as if cancelled.
  answer_.give(cancel_button_);
}

void QuestionPanel::on_response(GtkDialog* dialog, gint response, gpointer self) {
  auto& panel = *static_cast<QuestionPanel*>(self);
  gtk_widget_hide(GTK_WIDGET(dialog));
  // Response 1 answers index 1; closing the dialog or pressing Escape sends
  // GTK_RESPONSE_DELETE_EVENT, -4, and answers cancel_button_, which is empty if the question
  // named none.
  panel.answer_.give(response >= 0 ? detail::QuestionAnswer(static_cast<std::size_t>(response))
                                   : panel.cancel_button_);
}

}  // namespace shell::gtk
