#include "gtk/save_panel.hpp"

#include <filesystem>
#include <utility>

namespace shell::gtk {
namespace {

// GTK's own words for the question, in the desktop's language.
const char* gtk_text(const char* text) { return g_dgettext("gtk30", text); }

// Builds the question without showing it or connecting a handler; the caller does both. The added
// reference keeps the pointer valid even if GTK destroys the dialog along with its parent, but
// dropping it does not close the dialog, which takes gtk_widget_destroy.
GObjectPtr<GtkWidget> replace_question(GtkWindow* chooser, GFile* file) {
  const GCharPtr path(g_file_get_path(file));
  const GCharPtr name(g_filename_display_basename(path.get()));
  const GObjectPtr<GFile> parent(g_file_get_parent(file));
  const GCharPtr parent_path(g_file_get_path(parent.get()));
  const GCharPtr folder(g_filename_display_basename(parent_path.get()));
  auto question = add_ref(gtk_message_dialog_new(
      chooser, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
      gtk_text("A file named \u201c%s\u201d already exists.  Do you want to replace it?"),
      name.get()));
  gtk_message_dialog_format_secondary_text(
      GTK_MESSAGE_DIALOG(question.get()),
      gtk_text("The file already exists in \u201c%s\u201d.  Replacing it will overwrite its "
               "contents."),
      folder.get());
  GtkDialog* dialog = GTK_DIALOG(question.get());
  gtk_dialog_add_button(dialog, gtk_text("_Cancel"), GTK_RESPONSE_CANCEL);
  GtkWidget* replace = gtk_dialog_add_button(dialog, gtk_text("_Replace"), GTK_RESPONSE_ACCEPT);
  gtk_style_context_add_class(gtk_widget_get_style_context(replace), "destructive-action");
  gtk_dialog_set_default_response(dialog, GTK_RESPONSE_ACCEPT);
  return question;
}

// The user's Documents folder, else home; never the working folder, which
// GTK would take.
std::string default_folder() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  // The desktop may have no Documents folder set, which gives null, or name one that does not
  // exist.
  if (documents && g_file_test(documents, G_FILE_TEST_IS_DIR)) return documents;
  return g_get_home_dir();
}

// GTK's chooser puts the name as typed on the recently used list; the file
// really written, with the extension added, takes its place.
void record_as_recent(GFile* typed, GFile* written) {
  GtkRecentManager* recent = gtk_recent_manager_get_default();
  const GCharPtr typed_uri(g_file_get_uri(typed));
  const GCharPtr written_uri(g_file_get_uri(written));
  if (g_strcmp0(typed_uri.get(), written_uri.get()) != 0) {
    gtk_recent_manager_remove_item(recent, typed_uri.get(), nullptr);
  }
  gtk_recent_manager_add_item(recent, written_uri.get());
}

}  // namespace

SavePanel::SavePanel(GtkWindow* parent, const SaveRequest& request,
                     UniqueFunction<void(FileAnswer)> done)
    : dialog_(add_ref(
          gtk_file_chooser_dialog_new(request.title ? request.title->c_str() : "Save File", parent,
                                      GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
                                      "_Save", GTK_RESPONSE_ACCEPT, nullptr))),
      extension_(request.default_extension),
      answer_(std::move(done)) {
  GtkWindow* window = GTK_WINDOW(dialog_.get());
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_destroy_with_parent(window, TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
  // Asked here, once the name is complete.
  gtk_file_chooser_set_do_overwrite_confirmation(chooser(), FALSE);
  // For a folder that is gone, GTK starts in the nearest one above it.
  gtk_file_chooser_set_current_folder(
      chooser(), request.directory ? request.directory->c_str() : default_folder().c_str());
  add_file_filters(chooser(), request.filters);
  if (request.file_name) {
    // GTK's name field holds text; a name that is not UTF-8 shows with its
    // bytes replaced and is given back as it is when left so.
    const GCharPtr shown(g_filename_display_name(request.file_name->c_str()));
    gtk_file_chooser_set_current_name(chooser(), shown.get());
    if (*request.file_name != shown.get()) proposed_ = {{shown.get(), *request.file_name}};
  }
  if (request.can_create_directories) {
    gtk_file_chooser_set_create_folders(chooser(), *request.can_create_directories);
  }
  g_signal_connect(window, "response", G_CALLBACK(on_response), this);
  gtk_widget_show(GTK_WIDGET(window));
}

SavePanel::~SavePanel() {
  // Disconnected before anything is destroyed, so that no late response reaches a panel that is
  // going away. An answered question was already disconnected in on_replace_response.
  if (question_) g_signal_handlers_disconnect_by_data(question_.get(), this);
  for (const auto& question : {&question_, &answered_question_}) {
    if (*question) gtk_widget_destroy(question->get());
  }
  g_signal_handlers_disconnect_by_data(dialog_.get(), this);
  gtk_widget_destroy(dialog_.get());
  // answer_ goes next: unanswered, it tells the caller that the panel closed.
}

GObjectPtr<GFile> SavePanel::as_proposed(GObjectPtr<GFile> file) const {
  const GCharPtr name(g_file_get_basename(file.get()));
  if (!proposed_ || !name || proposed_->shown != name.get()) return file;
  const GObjectPtr<GFile> parent(g_file_get_parent(file.get()));
  if (!parent) return file;
  return GObjectPtr<GFile>(g_file_get_child(parent.get(), proposed_->name.c_str()));
}

// Appends the default extension, which is stored without its dot, to a name that has none. With
// "txt", "report" becomes "report.txt" and "report.md" stays. A leading dot alone does not count
// as an extension, so ".notes" becomes ".notes.txt", while "draft." stays, since its extension is
// the dot itself.
GObjectPtr<GFile> SavePanel::with_extension(GObjectPtr<GFile> file) const {
  const GCharPtr name(g_file_get_basename(file.get()));
  if (!extension_ || !name || !std::filesystem::path(name.get()).extension().empty()) return file;
  const GObjectPtr<GFile> parent(g_file_get_parent(file.get()));
  if (!parent) return file;
  return GObjectPtr<GFile>(
      g_file_get_child(parent.get(), (std::string(name.get()) + "." + *extension_).c_str()));
}

void SavePanel::ask_to_replace(GObjectPtr<GFile> file) {
  // The previous question's response has been delivered by now, so it can go. The exchanged
  // reference lasts until the destroy call returns.
  if (answered_question_) gtk_widget_destroy(std::exchange(answered_question_, nullptr).get());
  question_ = replace_question(GTK_WINDOW(dialog_.get()), file.get());
  // Kept until the user replies, since the response signal carries only a code.
  asked_about_ = std::move(file);
  g_signal_connect(question_.get(), "response", G_CALLBACK(on_replace_response), this);
  gtk_widget_show(question_.get());
}

void SavePanel::accept(GFile* file) {
  const GObjectPtr<GFile> typed(gtk_file_chooser_get_file(chooser()));
  if (typed) record_as_recent(typed.get(), file);
  const GCharPtr uri(g_file_get_uri(file));
  answer(FileLocation(uri.get()));
}

void SavePanel::answer(FileAnswer answer) {
  // Only hidden: this may run inside the dialog's own response signal, and the widget belongs to
  // the panel until its destructor.
  gtk_widget_hide(dialog_.get());
  answer_.give(std::move(answer));
}

void SavePanel::on_response(GtkDialog*, gint response, gpointer self) {
  auto& panel = *static_cast<SavePanel*>(self);
  if (panel.answer_.given() || panel.question_) return;
  if (response != GTK_RESPONSE_ACCEPT) return panel.answer(std::nullopt);
  GObjectPtr<GFile> chosen(gtk_file_chooser_get_file(panel.chooser()));
  if (!chosen) return panel.answer(std::unexpected(Error{"The save panel gave no location"}));
  auto file = panel.with_extension(panel.as_proposed(std::move(chosen)));
  if (g_file_query_exists(file.get(), nullptr)) return panel.ask_to_replace(std::move(file));
  panel.accept(file.get());
}

void SavePanel::on_replace_response(GtkDialog*, gint response, gpointer self) {
  auto& panel = *static_cast<SavePanel*>(self);
  // Destroyed with the panel, or when the next question comes: not inside
  // its own answer, which GTK is still delivering.
  g_signal_handlers_disconnect_by_data(panel.question_.get(), &panel);
  gtk_widget_hide(panel.question_.get());
  // Clearing question_ lets on_response act again; this has to come after the disconnect and the
  // hide, which still use it.
  panel.answered_question_ = std::exchange(panel.question_, nullptr);
  auto file = std::exchange(panel.asked_about_, nullptr);
  if (response == GTK_RESPONSE_ACCEPT) return panel.accept(file.get());
  // Back in the panel, which now shows the file that would be written.
  const GObjectPtr<GFile> parent(g_file_get_parent(file.get()));
  const GCharPtr path(g_file_get_path(file.get()));
  const GCharPtr name(g_filename_display_basename(path.get()));
  gtk_file_chooser_set_current_folder_file(panel.chooser(), parent.get(), nullptr);
  // Takes the name in display form, which is UTF-8 as GTK expects. It already has its extension,
  // so saving again leaves it unchanged and asks about the same file.
  gtk_file_chooser_set_current_name(panel.chooser(), name.get());
}

}  // namespace shell::gtk
