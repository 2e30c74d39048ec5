#pragma once

// The window-test harness on GTK's layer, and what tests of the GTK layer
// itself reach through it: the GTK windows and web views behind the labels,
// and every toplevel of the process.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "harness.hpp"

namespace test {

class GtkHarness final : public Harness {
 public:
  // The window with this label and its web view; null once it is closed.
  GtkWindow* gtk_window(std::string_view label) const;
  WebKitWebView* web_view(std::string_view label) const;

  static shell::Result<std::unique_ptr<GtkHarness>> start(shell::AppBuilder builder,
                                                          const shell::Settings& settings,
                                                          const shell::AssetSet& assets);
  ~GtkHarness() override;

  shell::AppHandle handle() const override;
  bool run_until(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = kTimeout) override;
  shell::Result<shell::Json> run_script(std::string_view label, std::string_view body,
                                        std::chrono::milliseconds timeout = kTimeout) override;
  void finish() override;
  std::optional<WindowState> window(std::string_view label) const override;
  void request_close(std::string_view label) override;
  const std::vector<Served>& served(std::string_view label) const override;
  // GTK's panels have every trait.
  PanelTraits panel_traits() const override {
    return {PanelTrait::named_filters,         PanelTrait::replace_question_panel,
            PanelTrait::message_title,         PanelTrait::focused_default,
            PanelTrait::escape_without_cancel, PanelTrait::button_order};
  }
  std::vector<Panel> panels() const override;
  bool choose_file(const Panel& panel, const std::filesystem::path& path) override;
  void cancel(const Panel& panel) override;
  void press(const Panel& panel, std::string_view button) override;
  void dismiss(const Panel& panel) override;
  void fill_field(const Panel& panel, std::string_view text) override;

  // Turn GTK's main loop as run_until() and run_for() do; they need no
  // harness.
  static bool loop_until(const std::function<bool()>& done,
                         std::chrono::milliseconds timeout = kTimeout);
  static void loop_for(std::chrono::milliseconds duration);

  // Every toplevel window of the process: the application's windows, open
  // panels and anything else that GTK shows.
  static std::vector<GtkWindow*> toplevels();

  // The first mapped toplevel for which `match` holds, once it appears; null
  // when none appeared in time.
  GtkWindow* wait_for_toplevel(const std::function<bool(GtkWindow*)>& match,
                               std::chrono::milliseconds timeout = kTimeout);

  // The toplevel of a panel, while it is there.
  static GtkWindow* toplevel_of(const Panel& panel);

 private:
  struct Watch;
  explicit GtkHarness(shell::App app);

  shell::App app_;
  std::vector<std::unique_ptr<Watch>> watches_;
};

}  // namespace test
