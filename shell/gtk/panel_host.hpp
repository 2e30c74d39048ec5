/*
 * Owns the panels that the dialog facility opens and decides when they are destroyed. Opening a
 * panel first drops the answered ones from the list and then adds the new one, so an answered
 * panel lingers until the next opening or until close_panels. Panels still waiting for an answer
 * stay, and several can be in the list at once.
 */
#pragma once

#include <list>
#include <memory>

#include "common/panel_host.hpp"
#include "gtk/dialog_panels.hpp"
#include "gtk/main_loop.hpp"
#include "gtk/save_panel.hpp"
#include "gtk/window_list.hpp"

namespace shell::gtk {

// The GTK panels of the dialog facility, each modal for a window of `windows`.
class GtkPanelHost final : public detail::PanelHost {
 public:
  GtkPanelHost(const WindowList& windows, MainLoopQueue queue)
      : windows_(windows), queue_(std::move(queue)) {}

  void post_to_main_thread(UniqueFunction<void()> work) override;
  const detail::WindowLookup& windows() const override { return windows_; }
  void show_save_panel(const std::optional<std::string>& parent, const SaveRequest& request,
                       UniqueFunction<void(detail::FileAnswer)> done) override;
  void show_open_panel(const std::optional<std::string>& parent, const OpenRequest& request,
                       UniqueFunction<void(detail::FileAnswer)> done) override;
  void show_message_panel(const std::optional<std::string>& parent, const std::string& text,
                          UniqueFunction<void()> done) override;
  void show_question_panel(const std::optional<std::string>& parent,
                           const detail::Question& question,
                           UniqueFunction<void(detail::QuestionAnswer)> done) override;
  void close_window(std::string_view label) override;
  // Destroys every panel, including those still open; an unanswered SavePanel then tells its
  // caller that it closed.
  void close_panels() override { panels_.clear(); }

 private:
  GtkWindow* window(const std::optional<std::string>& label) const;

  template <class P, class... Args>
  void open(Args&&... args) {
    // Answered panels are dropped here, not from their own signal handlers.
    panels_.remove_if([](const auto& panel) { return panel->answered(); });
    // Held by pointer so that the address stays fixed: SavePanel, for one, gives its own to GTK
    // signal handlers.
    panels_.push_back(std::make_unique<P>(std::forward<Args>(args)...));
  }

  // Only a reference, so the window list must outlive this host.
  const WindowList& windows_;
  MainLoopQueue queue_;
  std::list<std::unique_ptr<Panel>> panels_;
};

}  // namespace shell::gtk
