#pragma once

namespace shell::gtk {

// A file descriptor, at its start, holding the seccomp program for the
// accessibility bus proxy, as bwrap's --seccomp reads it; -1 when it cannot
// be made. The proxy only relays messages between two Unix sockets: it may
// open no other kind of socket, and the calls that reach out of a sandbox or
// into another process fail.
int proxy_seccomp_filter();

}  // namespace shell::gtk
