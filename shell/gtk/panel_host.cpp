/*
 * Turns each dialog request into a panel object of its own. The show methods resolve the optional
 * parent label to a GTK window, then hand it to open together with the request and the callback,
 * which moves into the panel. The panel host's header keeps the list in which these panels live.
 */
#include "gtk/panel_host.hpp"

namespace shell::gtk {

void GtkPanelHost::post_to_main_thread(UniqueFunction<void()> work) {
  queue_.post(std::move(work));
}

void GtkPanelHost::show_save_panel(const std::optional<std::string>& parent,
                                   const SaveRequest& request,
                                   UniqueFunction<void(detail::FileAnswer)> done) {
  open<SavePanel>(window(parent), request, std::move(done));
}

void GtkPanelHost::show_open_panel(const std::optional<std::string>& parent,
                                   const OpenRequest& request,
                                   UniqueFunction<void(detail::FileAnswer)> done) {
  open<FilePanel>(window(parent), request, std::move(done));
}

void GtkPanelHost::show_message_panel(const std::optional<std::string>& parent,
                                      const std::string& text, UniqueFunction<void()> done) {
  open<MessagePanel>(window(parent), text, std::move(done));
}

void GtkPanelHost::show_question_panel(const std::optional<std::string>& parent,
                                       const detail::Question& question,
                                       UniqueFunction<void(detail::QuestionAnswer)> done) {
  open<QuestionPanel>(window(parent), question, std::move(done));
}

// A label that matches no window is ignored.
void GtkPanelHost::close_window(std::string_view label) {
  if (auto* window = windows_.find(label)) window->close_without_asking();
}

// Null for no label and equally for a label that find does not know; the panel is then still
// opened, just without a parent window.
GtkWindow* GtkPanelHost::window(const std::optional<std::string>& label) const {
  auto* window = label ? windows_.find(*label) : nullptr;
  return window ? window->window() : nullptr;
}

}  // namespace shell::gtk
