#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>

#include "gtk/gobject_ptr.hpp"
#include "gtk/gtk_core.hpp"
#include "shell/app.hpp"

namespace shell {

// The GTK application: a GtkApplication whose activation opens the windows
// that the settings list.
class App::Impl {
 public:
  static Result<std::unique_ptr<Impl>> build(std::vector<std::unique_ptr<Facility>> facilities,
                                             CommandHandler handler, const MenuHook& menu_hook,
                                             const Settings& settings, const AssetSet& assets);
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl();

  int run();

  // The steps of run() that a test drives itself: activation opens the
  // windows, finish() ends everything as quitting does.
  void activate();
  void finish();

  gtk::GtkCore& core() { return *core_; }

 private:
  Impl(const Settings& settings, const AssetSet& assets);
  static void on_activate(GApplication*, gpointer self);
  void open_windows();

  const Settings& settings_;
  const AssetSet& assets_;
  gtk::GObjectPtr<GtkApplication> application_;
  std::shared_ptr<gtk::GtkCore> core_;
  gtk::GObjectPtr<WebKitWebContext> web_context_;
  bool finished_ = false;
};

}  // namespace shell
