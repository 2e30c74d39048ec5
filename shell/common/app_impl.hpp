#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "common/command_router.hpp"
#include "common/page_calls.hpp"
#include "common/platform.hpp"
#include "shell/app.hpp"

namespace shell {

// The running application: the command router that page calls and commands
// reach, and the platform layer that shows it.
class App::Impl final : public detail::PageCalls {
 public:
  // The build, in this order: the platform connects to the desktop, the
  // settings are checked, the platform takes on the product's identity, the
  // menu hook makes the menu, the facilities start, the platform installs the
  // menu.
  static Result<std::unique_ptr<Impl>> build(std::vector<std::unique_ptr<Facility>> facilities,
                                             HostCommands host_commands, const MenuHook& menu_hook,
                                             Documents documents, const Settings& settings,
                                             const AssetSet& assets);
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  ~Impl() override;

  int run();

  // Ends everything as quitting does, for a test that drives the platform's
  // event loop itself.
  void finish();

  AppHandle handle() const { return router_->handle(); }
  detail::Platform& platform() { return *platform_; }

  std::span<const std::string_view> document_scripts() const override { return scripts_; }
  void receive(std::string_view window, std::string_view page_url, std::string_view message,
               std::unique_ptr<ReplyChannel> reply) noexcept override;
  detail::PageEnd page_ended(std::string_view window) override;
  std::span<const FileLocation> documents_at_start() const override { return documents_.at_start; }
  bool hand_over_document(FileLocation document) override;

 private:
  Impl() = default;

  std::shared_ptr<detail::PageRecovery> recovery_;
  std::shared_ptr<detail::CommandRouter> router_;
  std::vector<std::string_view> scripts_;
  Documents documents_;
  // Last, so that it goes first: its windows hand their calls to this.
  std::unique_ptr<detail::Platform> platform_;
  bool finished_ = false;
};

namespace detail {

// For the test support of a platform layer, which drives the steps of an
// application itself.
class AppAccess {
 public:
  static App::Impl& impl(const App& app) { return *app.impl_; }
};

}  // namespace detail
}  // namespace shell
