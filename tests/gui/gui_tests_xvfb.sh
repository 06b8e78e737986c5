#!/usr/bin/env bash
# Runs the dialog and start-up tests on a real X server (Xvfb, Qt's xcb
# platform) instead of the offscreen one: the same scripted user, but real
# top-level windows, focus and modality.
#
# usage: gui_tests_xvfb.sh <kor_gui_tests> <picture folder> [gtest arguments...]
set -euo pipefail

tests=$1
pictures=$2
shift 2
mkdir -p "$pictures"
work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true  # the next run may want its display number
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses, chosen by the server itself. Without
# -noreset the server resets whenever its last client leaves (every xdotool
# call before the program is connected), and a connection that arrives during
# the reset fails.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "gui tests: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 50); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done
# A window manager, as on a desktop: frames with title bars around the windows.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
KOR_PICTURE_DIR="$pictures" QT_QPA_PLATFORM=xcb "$tests" "$@"
