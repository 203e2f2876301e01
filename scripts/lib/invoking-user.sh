# shellcheck shell=bash
# The desktop user behind `sudo make run` (sourced by scripts/run and
# scripts/setup). sudo makes the run root, but the program is the user's: it
# runs as them, on their display and session bus, with their profile, and
# what the run writes into their checkout stays theirs. Run as root without
# sudo (a CI machine, a root shell) or as a normal user, there is no one to
# act for and everything runs as it is.

invoking_user=""
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] &&
   IFS=: read -r _ _ invoking_uid invoking_gid _ invoking_home invoking_shell < <(getent passwd "$SUDO_USER"); then
  invoking_user=$SUDO_USER
fi

# Runs a command as the invoking user with their own identity in the
# environment (sudo leaves root's HOME, SHELL and MAIL, and SUDO_*).
as_invoking_user() {
  setpriv --reuid="$invoking_uid" --regid="$invoking_gid" --init-groups \
    env -u MAIL -u SUDO_USER -u SUDO_UID -u SUDO_GID -u SUDO_COMMAND \
    HOME="$invoking_home" USER="$invoking_user" LOGNAME="$invoking_user" SHELL="${invoking_shell:-/bin/sh}" "$@"
}

# Whether the checkout (the current folder) belongs to the invoking user: then
# what is written into it is written as them. A checkout of someone else's
# (root's, say) is written as before.
checkout_is_theirs() {
  [ -n "$invoking_user" ] && [ "$(stat -c %u .)" = "$invoking_uid" ]
}

# Runs a command that writes into the checkout as the checkout's owner.
as_checkout_owner() {
  if checkout_is_theirs; then as_invoking_user "$@"; else "$@"; fi
}

# Gives the user back what earlier runs as root left in their checkout's
# generated folders (`sudo make run` built as root before), so that building
# as them can replace it. Links are changed, never followed.
give_back_to_owner() {
  checkout_is_theirs || return 0
  local folder
  for folder in "$@"; do
    [ -d "$folder" ] && [ ! -L "$folder" ] || continue
    find "$folder" -xdev -user 0 -exec chown -h "$invoking_uid:$invoking_gid" {} +
  done
}

# Runs the program as the invoking user, with the desktop session sudo does
# not pass on: their X authority (Xlib's default ~/.Xauthority when unset; as
# root it would look in root's home), their runtime folder and session bus
# (where the tray and notifications are; logind keeps it at
# /run/user/UID/bus). Otherwise (no sudo) as it is.
as_desktop_user() {
  if [ -z "$invoking_user" ]; then "$@"; return; fi
  local runtime="/run/user/$invoking_uid" bus=${DBUS_SESSION_BUS_ADDRESS:-} session=()
  if [ -d "$runtime" ] && [ "$(stat -c %u "$runtime")" = "$invoking_uid" ]; then
    session+=(XDG_RUNTIME_DIR="$runtime")
    [ -z "$bus" ] && [ -S "$runtime/bus" ] && bus="unix:path=$runtime/bus"
  fi
  if [ -n "$bus" ]; then
    session+=(DBUS_SESSION_BUS_ADDRESS="$bus")
  elif [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "run: found no session bus of $invoking_user (DBUS_SESSION_BUS_ADDRESS is not passed on and there is" \
         "no $runtime/bus): the tray and notifications may not work" >&2
  fi
  as_invoking_user XAUTHORITY="${XAUTHORITY:-$invoking_home/.Xauthority}" "${session[@]}" "$@"
}
