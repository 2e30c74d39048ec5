#include "gtk/gtk_core.hpp"

#include "gtk/app_window.hpp"

namespace shell::gtk {
namespace {

// Enough for several panels waiting at once; more calls queue until one ends.
constexpr int kMaxWorkers = 8;

}  // namespace

GtkCore::~GtkCore() = default;

TaskRuntime& GtkCore::runtime() {
  std::call_once(runtime_made_, [this] { runtime_ = std::make_unique<TaskPool>(kMaxWorkers); });
  return *runtime_;
}

void GtkCore::shutdown() {
  shutdown_facilities();
  if (runtime_) runtime_->join();
}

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
