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
fail_prefix="smoke test"
failure_shot=smoke_failure
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session_start
expect_no_kor_window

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
if ! wait_for_app_exit; then
  shot smoke_not_ended
  fail "kor-system did not end after Quit"
fi
[ "$app_code" -eq 0 ] || fail "kor-system ended with $app_code"
echo "smoke test: About box, frame, image window through the file dialog, its gray image and Quit fine; pictures in $pictures"
