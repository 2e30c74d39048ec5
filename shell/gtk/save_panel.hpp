#pragma once

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "gtk/dialog_panels.hpp"

namespace shell::gtk {

// The save panel, modal for `parent` (when there is one). It adds the
// request's default extension to a name that has none and only then asks,
// with GTK's own words, before it replaces an existing file, so the question
// names the file that is really written; No returns to the panel. A proposed
// name that is not UTF-8 is the file written while its name is left as shown.
class SavePanel final : public Panel {
 public:
  SavePanel(GtkWindow* parent, const SaveRequest& request, UniqueFunction<void(FileAnswer)> done);
  ~SavePanel() override;
  bool answered() const override { return answer_.given(); }

 private:
  GtkFileChooser* chooser() const { return GTK_FILE_CHOOSER(dialog_.get()); }
  GObjectPtr<GFile> as_proposed(GObjectPtr<GFile> file) const;
  GObjectPtr<GFile> with_extension(GObjectPtr<GFile> file) const;
  void ask_to_replace(GObjectPtr<GFile> file);
  void accept(GFile* file);
  void answer(FileAnswer answer);
  static void on_response(GtkDialog*, gint response, gpointer self);
  static void on_replace_response(GtkDialog*, gint response, gpointer self);

  GObjectPtr<GtkWidget> dialog_;
  std::optional<std::string> extension_;
  // A proposed name that is not UTF-8, and the text that the name field
  // shows for it.
  struct Proposed {
    std::string shown;
    std::string name;
  };
  std::optional<Proposed> proposed_;
  GObjectPtr<GtkWidget> question_;           // while the replace question is asked
  GObjectPtr<GtkWidget> answered_question_;  // hidden, once answered
  GObjectPtr<GFile> asked_about_;
  detail::FilePanelAnswer answer_;
};

}  // namespace shell::gtk
