/*
 * Builds the GTK application, runs it and ends it. AppBuilder::build() hands its parts to
 * App::Impl::build(), which checks the settings and sets up the core, the menu and the
 * registration, so that those failures come back as an Error before a window exists. run() then
 * enters GLib's loop, whose activate signal opens the windows. finish() is called after the loop
 * and again by the destructor, but does its work once. Settings and assets are held by reference
 * and must outlive the App.
 */
#include <cstdlib>
#include <cstring>

#include "common/settings_check.hpp"
#include "gtk/app_impl.hpp"
#include "gtk/app_window.hpp"
#include "gtk/compositing.hpp"
#include "gtk/main_loop.hpp"
#include "gtk/menu_bar.hpp"
#include "gtk/web_context.hpp"
#include "gtk/window_icon.hpp"

namespace shell {
namespace {

// A display named on the command line comes before DISPLAY, and an empty name counts as none:
// DISPLAY=":5" gives "the display :5 cannot be opened".
Error no_display() {
  const char* name = gdk_get_display_arg_name();
  if (!name) name = std::getenv("DISPLAY");
  if (!name || !*name) return Error{"there is no display to open a window on"};
  return Error{std::string("the display ") + name + " cannot be opened"};
}

void name_process(const ProductInfo& product) {
  g_set_prgname(std::string(product.package_name).c_str());
  // GLib keeps the first name that it is given and warns about a second.
  const std::string name(product.name);
  // While no name is set, g_get_application_name() falls back to the program name, set just above;
  // a result equal to that therefore counts as unset.
  const char* current = g_get_application_name();
  if (!current || std::strcmp(current, g_get_prgname()) == 0) g_set_application_name(name.c_str());
}

}  // namespace

App::Impl::Impl(const Settings& settings, const AssetSet& assets)
    : settings_(settings), assets_(assets) {}

App::Impl::~Impl() { finish(); }

Result<std::unique_ptr<App::Impl>> App::Impl::build(
    std::vector<std::unique_ptr<Facility>> facilities, CommandHandler handler,
    const MenuHook& menu_hook, const Settings& settings, const AssetSet& assets) {
  gtk::prepare_compositing();
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(no_display());
  if (auto checked = detail::check_settings(settings, assets); !checked) {
    return std::unexpected(checked.error());
  }
  const std::string identifier(settings.product.identifier);
  // gtk_application_new() treats a bad identifier as a programming error and returns null, so it
  // is refused here: "app" fails for want of a dot, "org.example.app" passes.
  if (!g_application_id_is_valid(identifier.c_str())) {
    return std::unexpected(Error{"\"" + identifier + "\" is not a valid application identifier"});
  }
  name_process(settings.product);

  // The constructor is private, out of make_unique's reach. From here on an early return destroys
  // `impl`, whose destructor runs finish() on what has been set up.
  std::unique_ptr<Impl> impl(new Impl(settings, assets));
  // Several copies may run at once, each with its own window.
  impl->application_.reset(gtk_application_new(identifier.c_str(), G_APPLICATION_NON_UNIQUE));
  impl->core_ = std::make_shared<gtk::GtkCore>(std::move(facilities), std::move(handler));
  const AppHandle handle = impl->core_->handle();
  menu::Menu menu;
  // The hook runs before the core is initialised; it gets a handle, but must not count on anything
  // that initialising sets up.
  if (menu_hook) {
    auto made = menu_hook(handle);
    if (!made) {
      return std::unexpected(
          Error{"the application menu could not be made: " + made.error().message});
    }
    menu = std::move(*made);
  }
  if (auto initialised = impl->core_->initialise(settings, handle); !initialised) {
    return std::unexpected(initialised.error());
  }
  GError* error = nullptr;
  // GTK takes a menu bar only from a registered application, so this precedes installing the menu.
  if (!g_application_register(G_APPLICATION(impl->application_.get()), nullptr, &error)) {
    const gtk::GErrorPtr owned(error);
    return std::unexpected(
        Error{std::string("the application cannot register: ") + owned->message});
  }
  if (auto installed = gtk::install_application_menu(impl->application_.get(), menu); !installed) {
    return std::unexpected(
        Error{"the application menu could not be installed: " + installed.error().message});
  }
  // The handler holds a bare pointer. It stays good when the unique_ptr moves into the App, and
  // finish() disconnects it.
  g_signal_connect(impl->application_.get(), "activate", G_CALLBACK(on_activate), impl.get());
  return impl;
}

int App::Impl::run() {
  // No arguments: the application takes nothing from its command line.
  const int status = g_application_run(G_APPLICATION(application_.get()), 0, nullptr);
  finish();
  return status;
}

void App::Impl::activate() { g_application_activate(G_APPLICATION(application_.get())); }

void App::Impl::on_activate(GApplication*, gpointer self) {
  auto& impl = *static_cast<Impl*>(self);
  // Activated again (a second launch reaching this one), the windows are
  // already there.
  if (impl.web_context_) return;
  impl.open_windows();
}

void App::Impl::open_windows() {
  web_context_ = gtk::make_web_context(assets_, settings_.security);
  gtk::set_default_window_icon(settings_.default_window_icon);
  for (const auto& window : settings_.windows) {
    if (!window.create_at_start) continue;
    // The windows share one web context.
    auto opened = std::make_unique<gtk::AppWindow>(*core_, application_.get(), web_context_.get(),
                                                   window, settings_);
    gtk::add_window_menu_actions(GTK_APPLICATION_WINDOW(opened->window()), opened->view());
    opened->open();
    core_->add_window(std::move(opened));
  }
}

void App::Impl::finish() {
  if (finished_) return;
  finished_ = true;
  if (application_) g_signal_handlers_disconnect_by_data(application_.get(), this);
  if (!core_) return;
  // The core shuts down while its windows still exist; the loop is drained last, to take in what
  // both steps queued.
  core_->shutdown();
  core_->close_windows();
  // Answers that workers queued for the main loop release what they hold.
  gtk::drain_main_loop();
}

// Defined here because deleting an Impl needs its complete type.
App::App(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

int App::run() && { return impl_->run(); }

AppBuilder& AppBuilder::register_facility(std::unique_ptr<Facility> facility) {
  facilities_.push_back(std::move(facility));
  return *this;
}

AppBuilder& AppBuilder::command_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::menu_hook(MenuHook hook) {
  menu_hook_ = std::move(hook);
  return *this;
}

// Moves the facilities and the command handler out, so a builder serves for one build.
Result<App> AppBuilder::build(const Settings& settings, const AssetSet& assets) && {
  auto impl = App::Impl::build(std::move(facilities_), std::move(command_handler_), menu_hook_,
                               settings, assets);
  if (!impl) return std::unexpected(impl.error());
  return App(std::move(*impl));
}

}  // namespace shell
