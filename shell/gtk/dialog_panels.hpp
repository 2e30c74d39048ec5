#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "common/panel_host.hpp"
#include "gtk/gobject_ptr.hpp"
#include "shell/dialog.hpp"

namespace shell::gtk {

// A native panel on the main thread. Its answer is given exactly once: when
// the user answers it, or when it is destroyed first (the application quit).
class Panel {
 public:
  virtual ~Panel() = default;
  bool answered() const { return answered_; }

 protected:
  bool answered_ = false;
};

using detail::SaveAnswer;

// The save panel, modal for `parent` (when there is one), asking before it
// replaces an existing file.
class SavePanel final : public Panel {
 public:
  SavePanel(GtkWindow* parent, const SaveRequest& request,
            std::move_only_function<void(SaveAnswer)> done);
  ~SavePanel() override;

 private:
  static void on_response(GtkNativeDialog*, gint response, gpointer self);

  GObjectPtr<GtkFileChooserNative> chooser_;
  std::move_only_function<void(SaveAnswer)> done_;
};

// A message panel with one button.
class MessagePanel final : public Panel {
 public:
  MessagePanel(GtkWindow* parent, const std::string& text, std::move_only_function<void()> done);
  ~MessagePanel() override;

 private:
  static void on_response(GtkDialog*, gint response, gpointer self);

  GObjectPtr<GtkWidget> dialog_;
  std::move_only_function<void()> done_;
};

}  // namespace shell::gtk
