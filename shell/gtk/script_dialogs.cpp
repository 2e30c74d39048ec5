#include "gtk/script_dialogs.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "gtk/dialog_panels.hpp"
#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

enum Response : gint { kCancel = 0, kAccept = 1 };

// One script dialog on the screen. It answers the engine, which waits for it,
// when the user does, or when its window goes first; then it goes too.
class ScriptDialog {
 public:
  ScriptDialog(WebKitWebView* view, WebKitScriptDialog* script)
      : script_(webkit_script_dialog_ref(script)) {
    const auto kind = webkit_script_dialog_get_dialog_type(script);
    const std::string message = webkit_script_dialog_get_message(script);
    auto* parent = GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(view)));
    const bool questions = kind != WEBKIT_SCRIPT_DIALOG_ALERT;
    dialog_ = new_message_dialog(gtk_widget_is_toplevel(GTK_WIDGET(parent)) ? parent : nullptr,
                                 questions ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO, message, {});
    auto* dialog = GTK_DIALOG(dialog_);
    if (kind == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
      add_dialog_button(dialog, "Stay on Page", kCancel);
      add_dialog_button(dialog, "Leave Page", kAccept);
    } else if (questions) {
      add_dialog_button(dialog, "Cancel", kCancel);
      add_dialog_button(dialog, "OK", kAccept);
    } else {
      add_dialog_button(dialog, "OK", kAccept);
    }
    if (kind == WEBKIT_SCRIPT_DIALOG_PROMPT) add_entry(script);
    gtk_dialog_set_default_response(dialog, kAccept);
    g_signal_connect(dialog_, "response", G_CALLBACK(on_response), this);
    g_signal_connect(dialog_, "destroy", G_CALLBACK(on_destroy), this);
    gtk_widget_show_all(dialog_);
  }

 private:
  // The engine waits until its dialog is closed, answered or not.
  ~ScriptDialog() { webkit_script_dialog_close(script_.get()); }

  void add_entry(WebKitScriptDialog* script) {
    entry_ = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry_), webkit_script_dialog_prompt_get_default_text(script));
    gtk_entry_set_activates_default(GTK_ENTRY(entry_), TRUE);
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog_));
    gtk_container_add(GTK_CONTAINER(area), entry_);
  }

  static void on_response(GtkDialog*, gint response, gpointer self) {
    auto* dialog = static_cast<ScriptDialog*>(self);
    const bool accepted = response == kAccept;
    switch (webkit_script_dialog_get_dialog_type(dialog->script_.get())) {
      case WEBKIT_SCRIPT_DIALOG_CONFIRM:
      case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        webkit_script_dialog_confirm_set_confirmed(dialog->script_.get(), accepted);
        break;
      case WEBKIT_SCRIPT_DIALOG_PROMPT:
        // Without a text set, the prompt answers null, as a cancelled one does.
        if (accepted) {
          webkit_script_dialog_prompt_set_text(dialog->script_.get(),
                                               gtk_entry_get_text(GTK_ENTRY(dialog->entry_)));
        }
        break;
      case WEBKIT_SCRIPT_DIALOG_ALERT:
        break;
    }
    gtk_widget_destroy(dialog->dialog_);  // and with it, on_destroy
  }

  static void on_destroy(GtkWidget*, gpointer self) { delete static_cast<ScriptDialog*>(self); }

  std::unique_ptr<WebKitScriptDialog, FreeWith<webkit_script_dialog_unref>> script_;
  GtkWidget* dialog_ = nullptr;  // owned by GTK's list of toplevels until destroyed
  GtkWidget* entry_ = nullptr;   // the prompt's
};

gboolean on_script_dialog(WebKitWebView* view, WebKitScriptDialog* script, gpointer) {
  new ScriptDialog(view, script);  // goes when its dialog does
  return TRUE;
}

}  // namespace

void show_script_dialogs_natively(WebKitWebView* view) {
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
}

}  // namespace shell::gtk
