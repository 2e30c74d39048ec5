#include "gtk/gtk_platform.hpp"

#include <glib-unix.h>
#include <cerrno>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/page_events.hpp"
#include "gtk/a11y_bus_proxy.hpp"
#include "gtk/compositing.hpp"
#include "gtk/desktop_look.hpp"
#include "gtk/main_loop.hpp"
#include "gtk/menu_bar.hpp"
#include "gtk/page_event.hpp"
#include "gtk/web_context.hpp"
#include "gtk/window_icon.hpp"

namespace shell::gtk {
namespace {

Error no_display() {
  const char* name = gdk_get_display_arg_name();
  if (!name) name = std::getenv("DISPLAY");
  if (!name || !*name) return Error{"there is no display to open a window on"};
  return Error{std::string("the display ") + name + " cannot be opened"};
}

void name_process(const ProductInfo& product) {
  // Named after its executable, as the desktop entry's window class expects.
  g_set_prgname(program_invocation_short_name);
  // GLib keeps the first name that it is given and warns about a second.
  const std::string name(product.name);
  const char* current = g_get_application_name();
  if (!current || std::strcmp(current, g_get_prgname()) == 0) g_set_application_name(name.c_str());
}

}  // namespace

GtkPlatform::GtkPlatform(const Settings& settings, const AssetSet& assets, detail::PageCalls& calls,
                         std::unique_ptr<A11yBusFolder> a11y_bus)
    : settings_(settings), assets_(assets), calls_(calls), a11y_bus_(std::move(a11y_bus)) {}

GtkPlatform::~GtkPlatform() { close(); }

Result<void> GtkPlatform::prepare(const ProductInfo& product) {
  const std::string identifier(product.identifier);
  name_process(product);
  // One instance for the user's session; without a session bus every start
  // is its own, as GLib runs it then.
  application_.reset(gtk_application_new(identifier.c_str(), G_APPLICATION_HANDLES_OPEN));
  return {};
}

Result<void> GtkPlatform::install(const menu::Menu& menu) {
  GError* error = nullptr;
  if (!g_application_register(G_APPLICATION(application_.get()), nullptr, &error)) {
    const GErrorPtr owned(error);
    return std::unexpected(
        Error{std::string("the application cannot register: ") + owned->message});
  }
  install_application_menu(application_.get(), menu);
  menu_ = menu;
  g_signal_connect(application_.get(), "activate", G_CALLBACK(on_activate), this);
  g_signal_connect(application_.get(), "open", G_CALLBACK(on_open), this);
  return {};
}

int GtkPlatform::run() {
  if (g_application_get_is_remote(G_APPLICATION(application_.get()))) {
    return hand_to_running_instance();
  }
  // Asked to end (a session that ends, kill), the application quits as from
  // its menu, so that what it leaves in the runtime folder goes with it.
  std::vector<guint> quit_on;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    quit_on.push_back(g_unix_signal_add(
        signal,
        [](gpointer application) -> gboolean {
          g_application_quit(G_APPLICATION(application));
          return G_SOURCE_CONTINUE;
        },
        application_.get()));
  }
  // No arguments: the application takes nothing from its command line.
  const int status = g_application_run(G_APPLICATION(application_.get()), 0, nullptr);
  for (const guint source : quit_on) g_source_remove(source);
  return status;
}

int GtkPlatform::hand_to_running_instance() {
  auto* application = G_APPLICATION(application_.get());
  const auto documents = calls_.documents_at_start();
  if (documents.empty()) {
    g_application_activate(application);
  } else {
    std::vector<GObjectPtr<GFile>> owned;
    std::vector<GFile*> files;
    for (const auto& document : documents) {
      owned.emplace_back(g_file_new_for_uri(document.uri().c_str()));
      files.push_back(owned.back().get());
    }
    g_application_open(application, files.data(), static_cast<gint>(files.size()), "");
  }
  // The request is only queued; it must leave before the process ends.
  if (auto* bus = g_application_get_dbus_connection(application)) {
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
  }
  return EXIT_SUCCESS;
}

void GtkPlatform::activate() { g_application_activate(G_APPLICATION(application_.get())); }

void GtkPlatform::on_activate(GApplication*, gpointer self) {
  auto& platform = *static_cast<GtkPlatform*>(self);
  // Activated again (a later start reaching this one), the windows are
  // already there.
  if (platform.web_context_) return platform.bring_forward(false);
  platform.open_windows();
}

void GtkPlatform::on_open(GApplication*, GFile** files, gint count, const gchar*, gpointer self) {
  auto& platform = *static_cast<GtkPlatform*>(self);
  // A start that opens documents is not activated.
  if (!platform.web_context_) platform.open_windows();
  bool taken = false;
  for (gint i = 0; i < count; ++i) {
    const GCharPtr uri(g_file_get_uri(files[i]));
    taken = platform.calls_.hand_over_document(FileLocation(uri.get())) || taken;
  }
  platform.bring_forward(taken);
}

void GtkPlatform::bring_forward(bool document_taken) {
  const auto label = detail::parent_window(windows_, std::nullopt);
  auto* window = label ? windows_.find(*label) : nullptr;
  if (!window) return;
  gtk_window_present(window->window());
  // A page still loading hears nothing, and asks for the document itself once
  // it has loaded.
  if (document_taken) {
    deliver_page_event(window->view(), detail::kDocumentHandedOverEvent, nullptr,
                       [](PageAnswer) {});
  }
}

void GtkPlatform::open_windows() {
  look_ = std::make_unique<DesktopLook>(gtk_settings_get_default());
  web_context_ = make_web_context(assets_, settings_.security);
  if (a11y_bus_) {
    proxy_accessibility_bus(web_context_.get(), *a11y_bus_, [this] {
      for (const auto& window : windows_.all()) {
        if (window->is_open()) window->restart_page();
      }
    });
  }
  set_default_window_icon(settings_.icon);
  for (const auto& window : settings_.windows) {
    if (!window.create_at_start) continue;
    auto opened = std::make_unique<AppWindow>(calls_, application_.get(), web_context_.get(),
                                              window, settings_, queue_);
    add_window_menu_actions(GTK_APPLICATION_WINDOW(opened->window()), opened->view(), menu_);
    opened->open();
    windows_.add(std::move(opened));
  }
}

void GtkPlatform::close() {
  if (application_) g_signal_handlers_disconnect_by_data(application_.get(), this);
  windows_.close_all();
  look_.reset();
  // Answers that workers queued for the main loop release what they hold;
  // later ones are let go unrun.
  queue_.close();
}

}  // namespace shell::gtk

namespace shell::detail {

Result<std::unique_ptr<Platform>> make_platform(const Settings& settings, const AssetSet& assets,
                                                PageCalls& calls) {
  gtk::prepare_compositing();
  // Before GTK, which starts threads.
  auto a11y_bus = gtk::A11yBusFolder::prepare(settings.product.identifier);
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(gtk::no_display());
  return std::make_unique<gtk::GtkPlatform>(settings, assets, calls, std::move(a11y_bus));
}

}  // namespace shell::detail
