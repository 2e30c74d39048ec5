#include "common/app_impl.hpp"
#include "common/bridge_calls.hpp"
#include "common/menu_check.hpp"
#include "common/recovery_facility.hpp"
#include "common/settings_check.hpp"

namespace shell {

// Covers an application that never ran and a build that failed halfway.
App::Impl::~Impl() { finish(); }

Result<std::unique_ptr<App::Impl>> App::Impl::build(
    std::vector<std::unique_ptr<Facility>> facilities, HostCommands host_commands,
    const MenuHook& menu_hook, Documents documents, const Settings& settings,
    const AssetSet& assets) {
  std::unique_ptr<Impl> impl(new Impl());
  impl->documents_ = std::move(documents);
  auto platform = detail::make_platform(settings, assets, *impl);
  if (!platform) return std::unexpected(platform.error());
  impl->platform_ = std::move(*platform);
  if (auto checked = detail::check_settings(settings, assets); !checked) {
    return std::unexpected(checked.error());
  }
  if (auto prepared = impl->platform_->prepare(settings.product); !prepared) {
    return std::unexpected(prepared.error());
  }

  impl->recovery_ = std::make_shared<detail::PageRecovery>(
      detail::RecoveryFile::in_state_folder(settings.product));
  facilities.push_back(detail::make_recovery_facility(impl->recovery_));
  impl->router_ = std::make_shared<detail::CommandRouter>(
      std::move(facilities), std::move(host_commands), &impl->platform_->panels());
  menu::Menu menu;
  if (menu_hook) {
    auto made = menu_hook(impl->handle());
    if (made) {
      if (auto checked = detail::check_menu(*made); !checked)
        made = std::unexpected(checked.error());
    }
    if (!made) {
      return std::unexpected(
          Error{"the application menu could not be made: " + made.error().message});
    }
    menu = *std::move(made);
  }
  if (auto initialised = impl->router_->initialise(settings); !initialised) {
    return std::unexpected(initialised.error());
  }
  impl->scripts_ = detail::document_scripts(settings, *impl->router_);
  if (auto installed = impl->platform_->install(menu); !installed) {
    return std::unexpected(installed.error());
  }
  return impl;
}

int App::Impl::run() {
  const int status = platform_->run();
  finish();
  return status;
}

void App::Impl::finish() {
  // run has usually been here before the destructor; the flag makes the second call do nothing.
  if (finished_) return;
  finished_ = true;
  // Either pointer may be null after a build that failed early. The router goes first because it
  // was given a pointer to the platform's panels.
  if (router_) router_->shutdown();
  if (platform_) platform_->close();
}

void App::Impl::receive(std::string_view window, std::string_view page_url,
                        std::string_view message, std::unique_ptr<ReplyChannel> reply) noexcept {
  detail::receive_call(*router_, window, page_url, message, std::move(reply));
}

detail::PageEnd App::Impl::page_ended(std::string_view window) {
  return recovery_->page_ended(window);
}

bool App::Impl::hand_over_document(FileLocation document) {
  if (!documents_.handler) return false;
  documents_.handler(std::move(document));
  return true;
}

App::App(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

int App::run() && { return impl_->run(); }

AppBuilder& AppBuilder::register_facility(std::unique_ptr<Facility> facility) {
  facilities_.push_back(std::move(facility));
  return *this;
}

AppBuilder& AppBuilder::command_handler(std::span<const PageCommand> commands,
                                        CommandHandler handler) {
  // A later call replaces the handler, whereas register_facility adds to what is there.
  host_commands_ = {commands, std::move(handler)};
  return *this;
}

AppBuilder& AppBuilder::documents(Documents documents) {
  documents_ = std::move(documents);
  return *this;
}

AppBuilder& AppBuilder::menu_hook(MenuHook hook) {
  menu_hook_ = std::move(hook);
  return *this;
}

Result<App> AppBuilder::build(const Settings& settings, const AssetSet& assets) && {
  auto impl = App::Impl::build(std::move(facilities_), std::move(host_commands_), menu_hook_,
                               std::move(documents_), settings, assets);
  if (!impl) return std::unexpected(impl.error());
  return App(std::move(*impl));
}

}  // namespace shell
