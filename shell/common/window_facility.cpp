#include "common/window_facility.hpp"

#include <memory>

#include "common/bridge_script.hpp"
#include "common/facility_dispatch.hpp"
#include "common/handle_access.hpp"
#include "common/panel_host.hpp"

namespace shell::detail {
namespace {

class WindowFacility final : public Facility {
 public:
  std::string_view name() const override { return "window"; }

  Result<void> initialise(const AppHandle& app) override {
    host_ = HandleAccess::services(app).panel_host();
    return {};
  }

  void shutdown() override {
    host_ = nullptr;
    *running_ = false;
  }

  std::string_view page_script() const override { return page_script_; }

  std::span<const PageCommand> page_commands() const override { return kCommands.commands(); }

  Handled handle(Invocation invocation) override {
    return dispatch(kCommands, *this, std::move(invocation));
  }

 private:
  static const MemberTable<WindowFacility, 1> kCommands;

  void close(Invocation invocation) {
    std::move(invocation.responder).resolve(nullptr);
    if (!host_) return;
    // Later, from the loop: the call arrived from within the window's view.
    host_->post_to_main_thread(
        [host = host_, running = running_, label = invocation.access.window_label] {
          if (*running) host->close_window(label);
        });
  }

  PanelHost* host_ = nullptr;  // none without a platform, and after shutdown()
  // Main thread only: whether queued closings may still reach the platform.
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);
  const std::string page_script_ = shell_script("window.js");
};

constexpr MemberTable<WindowFacility, 1> WindowFacility::kCommands({
    {{"close"}, &WindowFacility::close},
});

}  // namespace

std::unique_ptr<Facility> make_window_facility() { return std::make_unique<WindowFacility>(); }

}  // namespace shell::detail
