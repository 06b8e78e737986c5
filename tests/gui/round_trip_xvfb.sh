#!/usr/bin/env bash
# The system's round trip on an X server, as a user does it from the menus:
# start kor-system under Xvfb with openbox; open an image window on a gray
# BMP and show its gray image; open a zerotree encoder window on the same
# BMP, turn on "Show &Bit Planes During Encoding" and encode into a .koz file
# typed into the real save dialog, answering every report box; open a
# decoder window on that file through the real open dialog, turn on
# progressive decoding and decode; open a subtraction window and run it.
# Checks: the .koz bytes equal `kor encode` of the same BMP, the decoded
# picture shows on the screen pixel for pixel as `kor decode` writes it, and
# so does the inverted difference of the original and the decoded image.
# A screenshot of each window is left in the picture folder.
#
# usage: round_trip_xvfb.sh <kor-system> <kor> <find_picture> <picture folder> <gray BMP>
set -euo pipefail

program=$1
kor=$2
find_picture=$3
pictures=$4
image=$5
mkdir -p "$pictures"
fail_prefix="round trip"
failure_shot=round_trip_failure
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session_start

# Waits until no visible window is titled exactly $1.
wait_gone() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the window \"$1\" did not close"
}

# Return to window $1, made the active one. (Sent to it with "key --window",
# the synthetic press can answer the box that comes up next as well.)
press_return() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  xdotool key Return 2>/dev/null || true
}

# Answers the next message box titled $1 with Return; $2 names a shot taken first.
answer_box() {
  local box
  box=$(wait_for_window "$1")
  sleep 0.3
  [ -n "${2:-}" ] && shot "$2"
  press_return "$box"
  wait_gone "$1"
}

# Chooses a menu item by its popup's and its own mnemonic, in the frame.
menu() {
  xdotool windowfocus --sync "$frame" 2>/dev/null || true
  xdotool key --window "$frame" "alt+$1" 2>/dev/null || true
  sleep 0.4
  xdotool key "$2" 2>/dev/null || true
  sleep 0.3
}

# Types a path into the file dialog titled $1 and takes it.
choose_file() {
  local dialog
  dialog=$(wait_for_window "$1")
  sleep 0.5
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 5 "$2"
  for _ in 1 2 3; do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || break
    xdotool key Return 2>/dev/null || true
    sleep 0.5
  done
  xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && fail "the dialog \"$1\" did not take $2"
  return 0
}

# Where the screen shows `find_picture`'s picture ($2, $3 …) in shot $1; fails otherwise.
find_on_screen() {
  local name=$1
  shift
  convert "$pictures/$name.png" -depth 8 "rgb:$work/screen.rgb"
  "$find_picture" "$work/screen.rgb" 1280 1024 "$@" || fail "$name: the screen does not show $* pixel for pixel"
}

"$program" >"$work/app.log" 2>&1 &
app_pid=$!

about=$(wait_for_window "About KOR")
sleep 0.5
xdotool windowfocus --sync "$about" 2>/dev/null || true
xdotool key --window "$about" Return 2>/dev/null || true
frame=$(wait_for_window "KOR System")
sleep 0.5

# The original: an image window showing the gray image.
menu f o
choose_file "Image Bitmap File" "$image"
sleep 0.5
menu r s
sleep 0.5
shot round_trip_image

# The encoder: every bit plane shown, the boxes answered as they come.
koz="$work/round.koz"
menu f z
choose_file "Bitmap File" "$image"
sleep 0.5
menu r b
# Six bit planes only, so that the difference picture has something to show.
menu s b
cap_dialog=$(wait_for_window "Max Bit Plane")
sleep 0.3
xdotool windowactivate --sync "$cap_dialog" 2>/dev/null || true
xdotool key ctrl+a 2>/dev/null || true
xdotool type --delay 5 "6"
xdotool key Return 2>/dev/null || true
wait_gone "Max Bit Plane"
menu r z
choose_file "Zerotree Wavelet File" "$koz"
# "Transform complete." and the plane report share their caption: answer
# whatever box of the encoder is up until the times are reported.
answered=0
for _ in $(seq 300); do
  if xdotool search --onlyvisible --name "^Zerotree Encoding Time\$" >/dev/null 2>&1; then
    answer_box "Zerotree Encoding Time" round_trip_encoder
    break
  fi
  box=$(xdotool search --onlyvisible --name "^Zerotree Encoding\$" 2>/dev/null | head -n1 || true)
  if [ -n "$box" ]; then
    sleep 0.3
    press_return "$box"
    answered=$((answered + 1))
    sleep 0.5
  fi
  kill -0 "$app_pid" 2>/dev/null || fail "kor-system ended while encoding"
  sleep 0.1
done
[ "$answered" -ge 2 ] || fail "the encoder showed $answered boxes before its times, not 2"
[ -s "$koz" ] || fail "no zerotree file was written"
"$kor" encode "$image" "$work/kor.koz" --max-planes 6 >/dev/null
cmp -s "$koz" "$work/kor.koz" || fail "the window's .koz differs from kor encode's"

# The decoder, progressively.
menu f d
choose_file "Wavelet Zerotree File" "$koz"
sleep 0.5
menu r s
menu r d
answer_box "Zerotree Decoding"
sleep 1
shot round_trip_decoder
"$kor" decode "$koz" "$work/decoded.bmp" >/dev/null
where=$(find_on_screen round_trip_decoder "$work/decoded.bmp")
echo "round trip: the decoded picture is on the screen at $where"

# The subtraction of the two.
menu f b
sleep 0.5
menu r r
answer_box "Image Subtraction" round_trip_subtraction_report
sleep 0.5
shot round_trip_subtraction
where=$(find_on_screen round_trip_subtraction "$image" "$work/decoded.bmp")
echo "round trip: the difference picture is on the screen at $where"

menu f q
wait_for_app_exit || fail "kor-system did not end after Quit"
[ "$app_code" -eq 0 ] || fail "kor-system ended with $app_code"
echo "round trip: encoded, decoded and subtracted through the menus and dialogs; pictures in $pictures"
