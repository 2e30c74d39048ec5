#include "gtk/a11y_bus_proxy.hpp"

#include <fcntl.h>
#include <gio/gio.h>
#include <glib-unix.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gtk/gobject_ptr.hpp"
#include "gtk/proxy_seccomp.hpp"

namespace shell::gtk {
namespace {

// WebKit's own proxy passes the registry's EventListenerRegistered and
// EventListenerDeregistered signals only from the owner of a bus name spelt
// like the signal itself, which no one owns, so a web process learns only of
// the listeners present when it started. These are its rules with the two
// signals allowed from the registry.
constexpr const char* kProxyProgram = "/usr/bin/xdg-dbus-proxy";
constexpr const char* kSandboxProgram = "/usr/bin/bwrap";
constexpr const char* kDataKey = "shell-a11y-bus-proxy";
constexpr int kReadyFd = 3;
constexpr int kSeccompFd = 4;
// The launcher answers at once when the bus runs; a stuck one must not hold
// up the window for long.
constexpr int kAddressTimeoutMs = 1000;
// A proxy that keeps dying is not started again and again.
constexpr int kMostRestarts = 3;

std::vector<std::string> proxy_rules(const std::string& web_process_name) {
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
      // Only the name of the web process that is starting.
      "--own=" + web_process_name,
  };
}

std::vector<std::string> null_separated(const std::string& text) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start < text.size();) {
    const auto end = text.find('\0', start);
    parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

std::string read_all(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<long> children_of(long pid) {
  std::vector<long> children;
  std::error_code error;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
    std::istringstream listed(read_all(task.path() / "children"));
    for (long child = 0; listed >> child;) children.push_back(child);
  }
  return children;
}

// Every process below `root`, whichever of its threads started it.
std::vector<long> descendants(long root) {
  auto found = children_of(root);
  for (std::size_t next = 0; next < found.size(); ++next) {
    for (const long child : children_of(found[next])) found.push_back(child);
  }
  return found;
}

// The name that WebKit gave the web process that is starting, as it grants
// it to its own proxy, which it starts for each web process just before:
// "<id>.Sandboxed.WebProcess-<a new UUID>". WebKit hands the name to nobody
// else, and the newest of its proxies is the one that was started last.
std::optional<std::string> starting_web_process_name(const std::string& application_id) {
  const std::string own = "--own=" + application_id + ".Sandboxed.WebProcess-";
  std::optional<std::string> name;
  unsigned long long newest = 0;
  for (const long pid : descendants(getpid())) {
    const std::string proc = "/proc/" + std::to_string(pid);
    if (read_all(proc + "/comm") != "xdg-dbus-proxy\n") continue;
    for (const auto& arg : null_separated(read_all(proc + "/cmdline"))) {
      if (!arg.starts_with("--args=")) continue;
      for (const auto& granted : null_separated(read_all(proc + "/fd/" + arg.substr(7)))) {
        if (!granted.starts_with(own)) continue;
        const auto stat = read_all(proc + "/stat");
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int index = 3; index < 22 && fields >> field;) ++index;
        unsigned long long started = 0;
        fields >> started;
        if (!name || started >= newest) {
          newest = started;
          name = granted.substr(6);
        }
      }
    }
  }
  return name;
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

// The socket file that a "unix:path=…" address names; none for other kinds
// (an abstract socket needs no file: the proxy shares the network namespace).
std::optional<std::string> socket_path(const std::string& address) {
  constexpr std::string_view kPrefix = "unix:path=";
  if (!address.starts_with(kPrefix)) return std::nullopt;
  const auto end = address.find(',', kPrefix.size());
  return address.substr(kPrefix.size(), end == std::string::npos ? end : end - kPrefix.size());
}

// The proxy inside bwrap, in namespaces of its own as WebKit runs its own
// proxy: it sees the system's programs and libraries read-only, its own
// folder and the bus's socket, and nothing else of the file system; it ends
// with the program (--die-with-parent) and runs with NoNewPrivs and the
// seccomp filter.
std::vector<std::string> sandboxed(std::vector<std::string> command, const std::string& folder,
                                   const std::optional<std::string>& bus_socket) {
  std::vector<std::string> args = {kSandboxProgram,
                                   "--unshare-pid",
                                   "--unshare-ipc",
                                   "--unshare-uts",
                                   "--unshare-cgroup-try",
                                   "--die-with-parent",
                                   "--new-session",
                                   "--clearenv",
                                   "--ro-bind",
                                   "/usr",
                                   "/usr",
                                   "--symlink",
                                   "usr/lib",
                                   "/lib",
                                   "--symlink",
                                   "usr/lib64",
                                   "/lib64",
                                   "--symlink",
                                   "usr/bin",
                                   "/bin",
                                   "--proc",
                                   "/proc",
                                   "--dev",
                                   "/dev",
                                   "--bind",
                                   folder,
                                   folder};
  if (bus_socket) args.insert(args.end(), {"--bind", *bus_socket, *bus_socket});
  args.insert(args.end(), {"--seccomp", std::to_string(kSeccompFd), "--"});
  args.insert(args.end(), std::make_move_iterator(command.begin()),
              std::make_move_iterator(command.end()));
  return args;
}

// A running proxy. Closing the read end of its readiness pipe stops it; the
// host's end closes with the host in any case.
class BusProxy {
 public:
  BusProxy(std::string bus_address, std::string application_id, const A11yBusFolder& folder,
           std::function<void()> reconnect)
      : bus_address_(std::move(bus_address)),
        application_id_(std::move(application_id)),
        folder_(folder.path()),
        socket_(folder.socket()),
        reconnect_(std::move(reconnect)),
        cancellable_(g_cancellable_new()) {}

  BusProxy(const BusProxy&) = delete;
  BusProxy& operator=(const BusProxy&) = delete;

  ~BusProxy() {
    g_cancellable_cancel(cancellable_.get());
    stop();
  }

  // For the web process that is starting, before it reaches the bus: the
  // proxy of the one before goes.
  bool start_for_next_web_process() {
    stop();
    const auto name = starting_web_process_name(application_id_);
    // Without the name the proxy grants none, and the page stays out of the
    // bus rather than any name being granted.
    return start(name.value_or(""));
  }

 private:
  bool start(const std::string& web_process_name) {
    g_unlink(socket_.c_str());
    int fds[2];
    if (!g_unix_open_pipe(fds, FD_CLOEXEC, nullptr)) return false;
    ready_ = fds[0];
    const int filter = proxy_seccomp_filter();
    if (filter < 0) {
      ::close(fds[1]);
      return false;
    }
    const GObjectPtr<GSubprocessLauncher> launcher(
        g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE));
    g_subprocess_launcher_take_fd(launcher.get(), fds[1], kReadyFd);
    g_subprocess_launcher_take_fd(launcher.get(), filter, kSeccompFd);

    std::vector<std::string> command = {kProxyProgram, "--fd=" + std::to_string(kReadyFd),
                                        bus_address_, socket_};
    for (auto& rule : proxy_rules(web_process_name)) command.push_back(std::move(rule));
    if (web_process_name.empty()) command.pop_back();
    const auto args = sandboxed(std::move(command), folder_, socket_path(bus_address_));
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    process_.reset(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), nullptr));
    // The launcher holds the write end; without it a proxy that dies before
    // it is ready would leave the read below waiting.
    g_subprocess_launcher_close(launcher.get());
    if (!process_ || !wait_until_ready()) return false;
    g_subprocess_wait_async(process_.get(), cancellable_.get(), on_ended, this);
    return true;
  }

  void stop() {
    if (ready_ >= 0) ::close(ready_);
    ready_ = -1;
    if (process_) g_subprocess_force_exit(process_.get());
    process_.reset();
  }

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

  static void on_ended(GObject* process, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    g_subprocess_wait_finish(G_SUBPROCESS(process), result, &error);
    if (error) {
      // Cancelled: the proxy is being stopped and may be gone already.
      g_error_free(error);
      return;
    }
    auto& proxy = *static_cast<BusProxy*>(self);
    if (process != G_OBJECT(proxy.process_.get())) return;
    // Died on its own: the web process's connection went with it, so a new
    // web process, with a new proxy, takes its place. One that keeps dying
    // leaves the page without accessibility rather than in a loop.
    if (++proxy.restarts_ <= kMostRestarts && proxy.reconnect_) proxy.reconnect_();
  }

  const std::string bus_address_;
  const std::string application_id_;
  const std::string folder_;
  const std::string socket_;
  std::function<void()> reconnect_;
  GObjectPtr<GCancellable> cancellable_;
  int ready_ = -1;
  int restarts_ = 0;
  GObjectPtr<GSubprocess> process_;
};

}  // namespace

void proxy_accessibility_bus(WebKitWebContext* context, const A11yBusFolder& folder,
                             std::function<void()> reconnect) {
  const auto bus_address = accessibility_bus_address();
  if (!bus_address) return;
  GApplication* application = g_application_get_default();
  const char* application_id =
      application ? g_application_get_application_id(application) : nullptr;
  if (!application_id) return;
  auto* proxy = new BusProxy(*bus_address, application_id, folder, std::move(reconnect));
  // The folder, not the socket: the socket is made anew for each web process.
  webkit_web_context_add_path_to_sandbox(context, folder.path().c_str(), TRUE);
  g_object_set_data_full(G_OBJECT(context), kDataKey, proxy,
                         [](gpointer proxy) { delete static_cast<BusProxy*>(proxy); });
  // Emitted for each web process after WebKit started it and its own proxy,
  // and before the web process is told its bus.
  g_signal_connect(context, "initialize-web-extensions",
                   G_CALLBACK(+[](WebKitWebContext*, gpointer proxy) {
                     static_cast<BusProxy*>(proxy)->start_for_next_web_process();
                   }),
                   proxy);
}

}  // namespace shell::gtk
