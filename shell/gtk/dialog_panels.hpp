#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "common/panel_answer.hpp"
#include "common/panel_host.hpp"
#include "gtk/gobject_ptr.hpp"
#include "shell/dialog.hpp"

namespace shell::gtk {

// A native panel on the main thread. Its answer is given exactly once: when
// the user answers it, or when it is destroyed first (the application quit).
class Panel {
 public:
  virtual ~Panel() = default;
  virtual bool answered() const = 0;
};

using detail::FileAnswer;

// Adds the request's filters to a file panel, the first one chosen.
void add_file_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters);

// The open panel, modal for `parent` (when there is one), which offers one
// existing file to choose.
class FilePanel final : public Panel {
 public:
  FilePanel(GtkWindow* parent, const OpenRequest& request, UniqueFunction<void(FileAnswer)> done);
  ~FilePanel() override;
  bool answered() const override { return answer_.given(); }

 private:
  GtkFileChooser* chooser() const { return GTK_FILE_CHOOSER(chooser_.get()); }
  static void on_response(GtkNativeDialog*, gint response, gpointer self);

  GObjectPtr<GtkFileChooserNative> chooser_;
  detail::FilePanelAnswer answer_;
};

// A message dialog modal for `parent` (when there is one), titled with the
// application's name and not with anything the page chose.
GtkWidget* new_message_dialog(GtkWindow* parent, GtkMessageType type, const std::string& text,
                              const std::string& secondary_text);

// Adds a button showing `label` as it is (no mnemonic marks read into it).
GtkWidget* add_dialog_button(GtkDialog* dialog, const std::string& label, gint response);

// A message panel with one button.
class MessagePanel final : public Panel {
 public:
  MessagePanel(GtkWindow* parent, const std::string& text, UniqueFunction<void()> done);
  ~MessagePanel() override;
  bool answered() const override { return answer_.given(); }

 private:
  static void on_response(GtkDialog*, gint response, gpointer self);

  GObjectPtr<GtkWidget> dialog_;
  detail::MessagePanelAnswer answer_;
};

// The question panel: the question's buttons in its order, the default one
// suggested and taking Enter, the destructive one marked as such; Escape and
// closing the panel answer its cancel button.
class QuestionPanel final : public Panel {
 public:
  QuestionPanel(GtkWindow* parent, const detail::Question& question,
                UniqueFunction<void(detail::QuestionAnswer)> done);
  ~QuestionPanel() override;
  bool answered() const override { return answer_.given(); }

 private:
  static void on_response(GtkDialog*, gint response, gpointer self);

  GObjectPtr<GtkWidget> dialog_;
  std::optional<std::size_t> cancel_button_;
  detail::QuestionPanelAnswer answer_;
};

}  // namespace shell::gtk
