#!/bin/sh
# Runs a command on a session bus of its own with an unlocked keyring daemon, all on a temporary HOME
# that is removed afterwards: with-keyring.sh COMMAND [ARGUMENT...]
set -eu
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vitrova-keyring.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
  XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime" GSETTINGS_BACKEND=memory
unset DISPLAY WAYLAND_DISPLAY
dbus-run-session -- sh -c '
  printf %s test-password | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  exec "$@"' with-keyring "$@"
