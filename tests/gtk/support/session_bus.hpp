#pragma once

// A session bus of its own for a test, named in DBUS_SESSION_BUS_ADDRESS for
// as long as the object lives. It starts no service on demand: an activated
// service (the accessibility bus that GTK asks for, say) would outlive the
// bus and hold the test's output open.

#include <gio/gio.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "files.hpp"
#include "gtk/gobject_ptr.hpp"
#include "scoped_variable.hpp"

namespace test {

class SessionBus {
 public:
  SessionBus() {
    const auto config = folder_.path() / "bus.conf";
    std::ofstream(config)
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=)"
        << (folder_.path() / "bus").string() << R"(</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    GError* error = nullptr;
    const std::string config_option = "--config-file=" + config.string();
    daemon_.reset(g_subprocess_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE, &error, "dbus-daemon",
                                   config_option.c_str(), "--nofork", "--print-address=1",
                                   nullptr));
    if (!daemon_) throw std::runtime_error(shell::gtk::GErrorPtr(error)->message);
    // The address is printed once the bus takes connections.
    const shell::gtk::GObjectPtr<GDataInputStream> out(
        g_data_input_stream_new(g_subprocess_get_stdout_pipe(daemon_.get())));
    const shell::gtk::GCharPtr address(
        g_data_input_stream_read_line(out.get(), nullptr, nullptr, &error));
    if (!address) throw std::runtime_error("dbus-daemon gave no address");
    address_ = address.get();
    variable_.emplace("DBUS_SESSION_BUS_ADDRESS", address_);
  }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus() {
    variable_.reset();
    g_subprocess_force_exit(daemon_.get());
    g_subprocess_wait(daemon_.get(), nullptr, nullptr);
  }

  const std::string& address() const { return address_; }

 private:
  const TempFolder folder_;
  shell::gtk::GObjectPtr<GSubprocess> daemon_;
  std::string address_;
  std::optional<ScopedVariable> variable_;
};

}  // namespace test
