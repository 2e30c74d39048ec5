/*
 * Lets a page hear its window's events and close the window. The page script keeps the handlers
 * and sends "window.close" to handle(), which answers it and queues the closing on the main
 * thread. Queued closings share a flag with the facility, and shutdown() clears it, so one that
 * runs later leaves the platform host alone. Before initialise() there is no host, and the command
 * is answered without closing anything.
 */
#include "common/window_facility.hpp"

#include <memory>

#include "common/handle_access.hpp"
#include "common/panel_host.hpp"

namespace shell::detail {
namespace {

constexpr PageCommand kCommands[] = {{"close"}};

// Needs window.__HOST__ to exist already, or it installs nothing. An event without a handler and a
// handler that returns undefined both give null.
constexpr std::string_view kPageScript = R"js((function () {
  'use strict';
  const host = window.__HOST__;
  if (!host) {
    return;
  }
  // Taken before the page's own scripts run, which might replace it.
  const Handlers = Map;
  const handlers = new Handlers();

  // One handler for each event; a later one replaces it.
  function on(event, handler) {
    handlers.set(String(event), handler);
  }

  // The shell hands each event of the window to the page here; the handler's
  // value is the page's answer.
  function deliver(event) {
    const handler = handlers.get(event);
    if (typeof handler !== 'function') {
      return null;
    }
    const answer = handler();
    return answer === undefined ? null : answer;
  }

  function close() {
    return host.core.invoke('window.close', {});
  }

  host.window = Object.freeze({ on: on, deliver: deliver, close: close });
})();
)js";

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

  std::string_view page_script() const override { return kPageScript; }

  std::span<const PageCommand> page_commands() const override { return kCommands; }

  Handled handle(Invocation invocation) override {
    if (invocation.command != "window.close") return Handled::no;
    // Answered before the closing is queued, so the reply does not depend on a window that is
    // about to go.
    std::move(invocation.responder).resolve(nullptr);
    if (!host_) return Handled::yes;
    // Later, from the loop: the call arrived from within the window's view.
    host_->post_to_main_thread(
        [host = host_, running = running_, label = invocation.access.window_label] {
          if (*running) host->close_window(label);
        });
    return Handled::yes;
  }

 private:
  PanelHost* host_ = nullptr;  // none without a platform, and after shutdown()
  // Main thread only: whether queued closings may still reach the platform.
  std::shared_ptr<bool> running_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<Facility> make_window_facility() { return std::make_unique<WindowFacility>(); }

}  // namespace shell::detail
