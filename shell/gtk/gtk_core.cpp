#include "gtk/gtk_core.hpp"

#include "gtk/app_window.hpp"

namespace shell::gtk {

GtkCore::~GtkCore() = default;

void GtkCore::add_window(std::unique_ptr<AppWindow> window) {
  windows_.push_back(std::move(window));
}

AppWindow* GtkCore::find_window(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label() == label && window->is_open()) return window.get();
  }
  return nullptr;
}

void GtkCore::close_windows() { windows_.clear(); }

}  // namespace shell::gtk
