#!/bin/sh
# Runs a command on a private headless X display and exits with its status.
# Xvfb picks a free display number itself; with --wm, openbox manages the
# windows (iconify and focus need a window manager). There is no session bus
# and settings stay in memory, so nothing outside the run is touched.
set -eu
with_wm=false
if [ "${1:-}" = --wm ]; then
  with_wm=true
  shift
fi

dir=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" \
  >"$dir/xvfb.log" 2>&1 &
xvfb=$!
read -r number <"$dir/display" || true
if [ -z "${number:-}" ]; then
  cat "$dir/xvfb.log" >&2
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$number"

if $with_wm; then
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  wm=$!
  # The window manager is ready once it has claimed the root window.
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$wm" 2>/dev/null || { cat "$dir/openbox.log" >&2; exit 1; }
    sleep 0.1
  done
fi

unset WAYLAND_DISPLAY
export DBUS_SESSION_BUS_ADDRESS="unix:path=$dir/no-bus"
export GSETTINGS_BACKEND=memory GDK_BACKEND=x11 NO_AT_BRIDGE=1 XDG_RUNTIME_DIR="$dir"
"$@"
