#include "gtk/a11y_bus_proxy.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

// WebKit's own proxy passes the registry's EventListenerRegistered and
// EventListenerDeregistered signals only from the owner of a bus name spelt
// like the signal itself, which no one owns, so a web process learns only of
// the listeners present when it started. These are its rules with the two
// signals allowed from the registry. The web processes take their bus from
// kAddressVariable in preference to WebKit's proxy.
constexpr const char* kProxyProgram = "/usr/bin/xdg-dbus-proxy";
constexpr const char* kAddressVariable = "WEBKIT_A11Y_BUS_ADDRESS";
constexpr const char* kDataKey = "shell-a11y-bus-proxy";
constexpr int kReadyFd = 3;
// The launcher answers at once when the bus runs; a stuck one must not hold
// up the window for long.
constexpr int kAddressTimeoutMs = 1000;

std::vector<std::string> proxy_rules(const std::string& application_id) {
  const std::string broadcast = "--broadcast=org.a11y.atspi.Registry=org.a11y.atspi.Registry.";
  const std::string call = "--call=org.a11y.atspi.Registry=org.a11y.atspi.";
  const std::string controller = "@/org/a11y/atspi/registry/deviceeventcontroller";
  return {
      "--filter",
      "--sloppy-names",
      broadcast + "EventListenerRegistered@/org/a11y/atspi/registry",
      broadcast + "EventListenerDeregistered@/org/a11y/atspi/registry",
      call + "Socket.Embed@/org/a11y/atspi/accessible/root",
      call + "Socket.Unembed@/org/a11y/atspi/accessible/root",
      call + "Registry.GetRegisteredEvents@/org/a11y/atspi/registry",
      call + "DeviceEventController.GetKeystrokeListeners" + controller,
      call + "DeviceEventController.GetDeviceEventListeners" + controller,
      call + "DeviceEventController.NotifyListenersSync" + controller,
      call + "DeviceEventController.NotifyListenersAsync" + controller,
      // Each web process names itself on the bus after the application.
      "--own=" + application_id + ".Sandboxed.*",
  };
}

// The address of the running accessibility bus; none when there is none.
// Asking does not start one: GTK has started it by now if it is wanted.
std::optional<std::string> accessibility_bus_address() {
  const GObjectPtr<GDBusConnection> session(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (!session) return std::nullopt;
  const std::unique_ptr<GVariant, FreeWith<g_variant_unref>> reply(g_dbus_connection_call_sync(
      session.get(), "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
      G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, kAddressTimeoutMs, nullptr, nullptr));
  if (!reply) return std::nullopt;
  const char* address = nullptr;
  g_variant_get(reply.get(), "(&s)", &address);
  if (!address || !*address) return std::nullopt;
  return std::string(address);
}

// A running proxy in a private folder. Closing the read end of its readiness
// pipe stops it; the host's end closes with the host in any case.
class BusProxy {
 public:
  static std::unique_ptr<BusProxy> start(const std::string& bus_address,
                                         const std::string& application_id) {
    std::unique_ptr<BusProxy> proxy(new BusProxy);
    const char* program = g_get_prgname();
    const std::string name = std::string(program ? program : "shell") + "-a11y-XXXXXX";
    const GCharPtr folder(g_build_filename(g_get_user_runtime_dir(), name.c_str(), nullptr));
    if (!g_mkdtemp_full(folder.get(), 0700)) return nullptr;
    proxy->folder_ = folder.get();
    proxy->socket_ = proxy->folder_ + "/bus";

    int fds[2];
    if (!g_unix_open_pipe(fds, FD_CLOEXEC, nullptr)) return nullptr;
    proxy->ready_ = fds[0];
    const GObjectPtr<GSubprocessLauncher> launcher(
        g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE));
    g_subprocess_launcher_take_fd(launcher.get(), fds[1], kReadyFd);

    std::vector<std::string> args = {kProxyProgram, "--fd=" + std::to_string(kReadyFd), bus_address,
                                     proxy->socket_};
    for (auto& rule : proxy_rules(application_id)) args.push_back(std::move(rule));
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    proxy->process_.reset(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), nullptr));
    if (!proxy->process_) return nullptr;
    // The launcher holds the write end; without it a proxy that dies before
    // it is ready would leave the read below waiting.
    g_subprocess_launcher_close(launcher.get());
    if (!proxy->wait_until_ready()) return nullptr;
    return proxy;
  }

  BusProxy(const BusProxy&) = delete;
  BusProxy& operator=(const BusProxy&) = delete;

  ~BusProxy() {
    if (g_strcmp0(g_getenv(kAddressVariable), address().c_str()) == 0) {
      g_unsetenv(kAddressVariable);
    }
    if (ready_ >= 0) ::close(ready_);
    if (!socket_.empty()) g_unlink(socket_.c_str());
    if (!folder_.empty()) g_rmdir(folder_.c_str());
  }

  const std::string& socket() const { return socket_; }
  std::string address() const { return "unix:path=" + socket_; }

 private:
  BusProxy() = default;

  // The proxy writes one byte once it listens, and ends without one when it
  // cannot.
  bool wait_until_ready() const {
    char byte = 0;
    ssize_t got = 0;
    do {
      got = ::read(ready_, &byte, 1);
    } while (got < 0 && errno == EINTR);
    return got == 1;
  }

  std::string folder_;
  std::string socket_;
  int ready_ = -1;
  GObjectPtr<GSubprocess> process_;
};

}  // namespace

void proxy_accessibility_bus(WebKitWebContext* context) {
  // Someone chose the web processes' bus already.
  if (g_getenv(kAddressVariable)) return;
  const auto bus_address = accessibility_bus_address();
  if (!bus_address) return;
  GApplication* application = g_application_get_default();
  const char* application_id =
      application ? g_application_get_application_id(application) : nullptr;
  if (!application_id) return;
  auto proxy = BusProxy::start(*bus_address, application_id);
  if (!proxy) return;
  webkit_web_context_add_path_to_sandbox(context, proxy->socket().c_str(), TRUE);
  g_setenv(kAddressVariable, proxy->address().c_str(), TRUE);
  g_object_set_data_full(G_OBJECT(context), kDataKey, proxy.release(),
                         [](gpointer proxy) { delete static_cast<BusProxy*>(proxy); });
}

}  // namespace shell::gtk
