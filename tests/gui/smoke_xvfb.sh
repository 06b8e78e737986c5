#!/usr/bin/env bash
# Smoke test of the real program on an X server, as a user would: start
# kor-system under Xvfb with openbox, dismiss the About box with the
# keyboard, open an image window from the "&File" menu by typing the path of
# a flat gray BMP (every pixel 128) into the real file dialog, check that the
# screen shows the BMP, choose "&Show Gray Image" and check that it shows the
# image's gray (level 127), then "&Quit" and expect exit code 0. Screenshots
# of each step are left in the picture folder.
#
# usage: smoke_xvfb.sh <kor-system> <picture folder> <flat gray BMP>
set -euo pipefail

program=$1
pictures=$2
image=$3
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
  echo "smoke test: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$pictures/smoke_failure.png" 2>/dev/null || true
  if [ -n "$app_pid" ]; then
    if kill -0 "$app_pid" 2>/dev/null; then
      echo "smoke test: kor-system is still running" >&2
    else
      set +e
      wait "$app_pid"
      echo "smoke test: kor-system had ended with $?" >&2
      set -e
    fi
    echo "smoke test: kor-system's output:" >&2
    cat "$work/app.log" >&2 || true
  fi
  exit 1
}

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
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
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
# A fresh server shows none of our windows; if it does, the display is shared.
if xdotool search --name '^(About KOR|KOR System)$' >/dev/null 2>&1; then
  fail "the display $DISPLAY already shows a KOR window: not our server"
fi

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

"$program" >"$work/app.log" 2>&1 &
app_pid=$!

about=$(wait_for_window "About KOR")
sleep 0.5
shot smoke_about
xdotool windowfocus --sync "$about" 2>/dev/null || true
# The key goes as a press and a release; the box may be gone before the
# release arrives (a BadWindow from xdotool), so only the outcome counts.
xdotool key --window "$about" Return 2>/dev/null || true

frame=$(wait_for_window "KOR System")
sleep 0.5
xdotool search --onlyvisible --name "^About KOR\$" >/dev/null 2>&1 && fail "the About box is still open"
shot smoke_frame
# The frame window asked for the whole screen, title bar and borders included:
# all of it, as the window manager drew it, lies on the screen.
extents=$(xprop -id "$frame" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
[ -n "$extents" ] || fail "the window manager announced no frame for the KOR System window"
IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"$extents"
info=$(xwininfo -id "$frame")
X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info"); Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info"); HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
outer_left=$((X - frame_left)); outer_top=$((Y - frame_top))
outer_right=$((X + WIDTH + frame_right)); outer_bottom=$((Y + HEIGHT + frame_bottom))
if [ "$outer_left" -lt 0 ] || [ "$outer_top" -lt 0 ] || [ "$outer_right" -gt 1280 ] || [ "$outer_bottom" -gt 1024 ]; then
  fail "the KOR System window with its frame is $outer_left,$outer_top to $outer_right,$outer_bottom: not on the 1280 x 1024 screen"
fi

xdotool windowfocus --sync "$frame" 2>/dev/null || true
xdotool key --window "$frame" alt+f 2>/dev/null || true
sleep 0.5
shot smoke_file_menu

# How many pixels of the screen show the colour $2 (as "7F7F7F") in shot $1.
count_colour() {
  convert "$pictures/$1.png" -format %c histogram:info:- | grep -i "#$2\b" | sed -n 's/^ *\([0-9]*\):.*/\1/p' | head -n1
}
image_pixels=$((64 * 64))

xdotool key o 2>/dev/null || true
dialog=$(wait_for_window "Image Bitmap File")
sleep 0.5
shot smoke_file_dialog
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 5 "$image"
# The first Return may only take the name the completer offers.
for _ in 1 2 3; do
  xdotool search --onlyvisible --name "^Image Bitmap File\$" >/dev/null 2>&1 || break
  xdotool key Return 2>/dev/null || true
  sleep 0.5
done
xdotool search --onlyvisible --name "^Image Bitmap File\$" >/dev/null 2>&1 && fail "the file dialog did not take the typed path"
sleep 0.5
shot smoke_image_window
# The BMP's gray 128 is also the colour of the empty MDI area, so only the
# converted gray (127) tells the two pictures apart.
before=$(count_colour smoke_image_window 7F7F7F)
[ "${before:-0}" -lt "$image_pixels" ] || fail "the gray image is shown before Show Gray Image"

xdotool windowfocus --sync "$frame" 2>/dev/null || true
xdotool key --window "$frame" alt+r 2>/dev/null || true
sleep 0.3
xdotool key s 2>/dev/null || true
sleep 1
shot smoke_gray_image
gray=$(count_colour smoke_gray_image 7F7F7F)
[ "${gray:-0}" -ge "$image_pixels" ] || fail "the gray image shows ${gray:-0} pixels of level 127, not $image_pixels"

xdotool key --window "$frame" alt+f 2>/dev/null || true
sleep 0.5
xdotool key q 2>/dev/null || true
for _ in $(seq 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  shot smoke_not_ended
  fail "kor-system did not end after Quit"
fi
set +e
wait "$app_pid"
code=$?
set -e
app_pid=""
[ "$code" -eq 0 ] || fail "kor-system ended with $code: $(cat "$work/app.log")"
echo "smoke test: About box, frame, image window through the file dialog, its gray image and Quit fine; pictures in $pictures"
