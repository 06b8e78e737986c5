# Sourced by the Xvfb tests: an X server of the test's own with openbox as
# its window manager, taken down again when the test ends, and the steps the
# tests share to drive kor-system on it.
#
# Before sourcing, the test sets `pictures` (its picture folder) and
# `fail_prefix` (how its messages begin), and may set `failure_shot` (the
# screenshot left on a failure). After sourcing it calls xvfb_session_start.
# The test's temporary folder is $work; the program it starts goes in
# $app_pid, with its output in $work/app.log.

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
xvfb_display=""  # set once the server is up: only then are screenshots ours

xvfb_session_cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true  # the next run may want its display number
  fi
  rm -rf "$work"
}
trap xvfb_session_cleanup EXIT

# Ends the test with the message $*, a screenshot and what kor-system wrote.
fail() {
  echo "$fail_prefix: $*" >&2
  if [ -n "${failure_shot:-}" ] && [ -n "$xvfb_display" ]; then
    import -window root "$pictures/$failure_shot.png" 2>/dev/null || true
  fi
  if [ -n "$app_pid" ]; then
    if kill -0 "$app_pid" 2>/dev/null; then
      echo "$fail_prefix: kor-system is still running" >&2
    elif [ "$BASHPID" = "$$" ]; then  # a subshell cannot wait for it
      local code=0
      wait "$app_pid" 2>/dev/null || code=$?
      echo "$fail_prefix: kor-system had ended with $code" >&2
    fi
  fi
  if [ -s "$work/app.log" ]; then
    echo "$fail_prefix: kor-system's output:" >&2
    cat "$work/app.log" >&2 || true
  fi
  exit 1
}

# Starts Xvfb and openbox and waits until both answer; DISPLAY and
# QT_QPA_PLATFORM are exported for what the test starts next.
xvfb_session_start() {
  # A display number nobody uses, chosen by the server itself. Without
  # -noreset the server resets whenever its last client leaves (every xdotool
  # call before the program is connected), and a connection that arrives
  # during the reset fails.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  xvfb_display=":$(head -n1 "$work/display")"
  export DISPLAY="$xvfb_display"
  export QT_QPA_PLATFORM=xcb
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 || fail "no connection to Xvfb on $DISPLAY: $(cat "$work/xvfb.log")"
  # A window manager, as on a desktop: frames with title bars around the windows.
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
  done
}

# A fresh server shows none of our windows; if it does, the display is shared.
expect_no_kor_window() {
  if xdotool search --name '^(About KOR|KOR System)$' >/dev/null 2>&1; then
    fail "the display $DISPLAY already shows a KOR window: not our server"
  fi
}

shot() { import -window root "$pictures/$1.png"; }

# Waits (up to 20 s) for a visible window whose title is exactly $1; prints its id.
wait_for_window() {
  for _ in $(seq 200); do
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || fail "kor-system ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "no window \"$1\" appeared"
}

# Waits (up to 10 s) for kor-system to end, as after Quit: 1 while it still
# runs, else 0 with its exit code in app_code.
wait_for_app_exit() {
  for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then return 1; fi
  app_code=0
  wait "$app_pid" || app_code=$?
  app_pid=""
  return 0
}
