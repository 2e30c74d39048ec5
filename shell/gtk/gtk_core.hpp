#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string_view>
#include <vector>

#include "common/core.hpp"

namespace shell::gtk {

class AppWindow;

// The running application as the GTK layer keeps it: the shared core and the
// windows that it has opened.
class GtkCore final : public detail::CommonCore, public std::enable_shared_from_this<GtkCore> {
 public:
  using CommonCore::CommonCore;
  ~GtkCore() override;

  AppHandle handle() { return AppHandle(shared_from_this()); }

  void add_window(std::unique_ptr<AppWindow> window);
  // The window with this label, or null when there is none or it was closed.
  AppWindow* find_window(std::string_view label) const;
  const std::vector<std::unique_ptr<AppWindow>>& windows() const { return windows_; }
  void close_windows();

 private:
  std::vector<std::unique_ptr<AppWindow>> windows_;
};

}  // namespace shell::gtk
