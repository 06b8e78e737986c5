#!/usr/bin/env bash
# Keys typed as a dialog appears belong to it: on an X server with a window
# manager (Xvfb, openbox), kor-system is started and Return is typed the moment
# the About box is visible; then, from the frame, "Alt+F A Return" is typed in
# one go, several times: the About box opens and the Return typed right behind
# it closes it. Keys go as a person's keyboard sends them (XTEST, to whatever
# has the focus). Screenshots of a failure are left in the picture folder.
#
# usage: dialog_focus_xvfb.sh <kor-system> <picture folder> [rounds]
set -euo pipefail

program=$1
pictures=$2
rounds=${3:-10}
mkdir -p "$pictures"
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true  # the next run may want its display number
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "dialog focus test: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$pictures/dialog_focus_failure.png" 2>/dev/null || true
  echo "dialog focus test: kor-system's output:" >&2
  cat "$work/app.log" >&2 || true
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export QT_QPA_PLATFORM=xcb
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "no connection to Xvfb on $DISPLAY"
if xdotool search --name '^(About KOR|KOR System)$' >/dev/null 2>&1; then
  fail "the display $DISPLAY already shows a KOR window: not our server"
fi

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

visible() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true; }
# Waits up to $2 tenths of a second for the About box to be shown ($1 = 1) or gone ($1 = 0).
about_is() {
  for _ in $(seq "$2"); do
    if [ "$1" = 1 ]; then [ -n "$(visible "About KOR")" ] && return 0; else [ -z "$(visible "About KOR")" ] && return 0; fi
    kill -0 "$app_pid" 2>/dev/null || fail "kor-system ended"
    sleep 0.1
  done
  return 1
}

"$program" >"$work/app.log" 2>&1 &
app_pid=$!
about_is 1 200 || fail "no About box appeared"
xdotool key Return
about_is 0 30 || fail "the Return typed as the About box appeared was lost"
for _ in $(seq 100); do
  [ -n "$(visible "KOR System")" ] && break
  sleep 0.1
done
[ -n "$(visible "KOR System")" ] || fail "no frame after the About box"
sleep 0.5

for round in $(seq "$rounds"); do
  # The menu, its About command and the Return that closes the box, typed ahead.
  xdotool key alt+f a Return
  if ! about_is 0 30; then
    fail "round $round: the Return typed behind Alt+F A did not reach the About box"
  fi
  sleep 0.3
done

xdotool key alt+f q
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "kor-system did not end after Quit"
set +e
wait "$app_pid"
code=$?
set -e
app_pid=""
[ "$code" -eq 0 ] || fail "kor-system ended with $code"
echo "dialog focus test: the About box took every Return typed as it appeared ($rounds rounds typed ahead)"
