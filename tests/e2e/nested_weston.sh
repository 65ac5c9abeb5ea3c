# shellcheck shell=bash disable=SC2034  # sets variables for the caller
# Weston nested in an X server, for the tests that run the program as a Wayland client: keys and
# the pointer go in through xdotool into Weston's window, and Weston's scene graph says where it
# put each of the program's windows. Sourced; the caller defines fail, has DISPLAY on an X server
# larger than 1024x768 (so that the pointer can be taken out of Weston's window and brought back
# in) and XDG_RUNTIME_DIR on a folder of its own.

# start_weston FOLDER: Weston, its config and logs in FOLDER, up with its desktop shown and with
# the X focus. Sets weston_pid, weston_socket (for WAYLAND_DISPLAY; nothing is exported) and
# origin_x origin_y, where Weston's window lies on the X screen.
start_weston() {
  local folder=$1
  # No on-screen keyboard: it would pop up over the windows whenever a box takes the focus. No idle
  # lock either. No fade-in at start: Weston 14 (Debian 13) fades the desktop in under a curtain
  # that takes the pointer for about a second after the panel shows, so that no window hears of the
  # pointer and a press on a title bar in that second goes nowhere, and the drag after it too;
  # Weston 10's (Debian 12) let the pointer through.
  cat >"$folder/weston.ini" <<'EOF'
[shell]
locking=false
startup-animation=none

[input-method]
path=
EOF
  weston_socket=wayland-e2e
  env -u WAYLAND_DISPLAY -u WAYLAND_SOCKET weston --config="$folder/weston.ini" \
    --backend=x11-backend.so --use-pixman --width=1024 --height=768 --idle-time=0 \
    --socket="$weston_socket" --debug --log="$folder/weston.log" >"$folder/weston.out" 2>&1 &
  weston_pid=$!
  # The desktop is up once the shell's panel is in the scene graph; windows mapped before that
  # could be placed where the panel then covers their title bars.
  local _
  for _ in $(seq 300); do
    scene_graph | grep -q 'panel for output' && break
    sleep 0.1
  done
  scene_graph | grep -q 'panel for output' || fail "Weston did not start: $(cat "$folder/weston.out")"
  local window WIDTH HEIGHT X Y SCREEN WINDOW
  window=$(xdotool search --class '^Weston Compositor$' | head -n1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  origin_x=$X
  origin_y=$Y
  xdotool windowfocus --sync "$window"
  # Weston's X backend moves its own pointer by the X pointer's steps, and sets it where the X
  # pointer is only when that enters its window. Its window is mapped under the pointer, and
  # whether that first entry reaches Weston is a matter of timing; an entry from outside always
  # does.
  xdotool mousemove --sync $((origin_x + WIDTH + 10)) $((origin_y + 10))
  xdotool mousemove --sync $((origin_x + WIDTH / 2)) $((origin_y + HEIGHT / 2))
}

scene_graph() { WAYLAND_DISPLAY=$weston_socket weston-debug scene-graph 2>/dev/null; }

# "x y width height" of the window with this title, in Weston's pixels, its frame included;
# nothing while it is not on the screen (a minimised window is not in the graph).
window_box() {
  scene_graph | awk -v window="top-level window '$1' of " '
    index($0, window) { getline; gsub(/[(),]/, " "); print $2, $3, $5 - $2, $6 - $3; exit }'
}
