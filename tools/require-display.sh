# Sourced by the scripts that open a window: require_display NAME HINT ends the script, saying
# so under NAME and offering HINT (what works without a display), when there is no display.
require_display() {
  if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ]; then
    echo "$1: there is no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    echo "$1: $2" >&2
    exit 1
  fi
}
