#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "common/panel_host.hpp"
#include "gtk/app_window.hpp"

namespace shell::gtk {

// The windows that the application has opened, in order.
class WindowList final : public detail::WindowLookup {
 public:
  void add(std::unique_ptr<AppWindow> window) { windows_.push_back(std::move(window)); }
  // The window with this label, or null when there is none or it was closed.
  AppWindow* find(std::string_view label) const;
  const std::vector<std::unique_ptr<AppWindow>>& all() const { return windows_; }
  void close_all() { windows_.clear(); }

  std::vector<std::string_view> open_windows() const override;

 private:
  std::vector<std::unique_ptr<AppWindow>> windows_;
};

}  // namespace shell::gtk
