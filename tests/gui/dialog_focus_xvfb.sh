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
fail_prefix="dialog focus test"
failure_shot=dialog_focus_failure
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session_start
expect_no_kor_window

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
wait_for_app_exit || fail "kor-system did not end after Quit"
[ "$app_code" -eq 0 ] || fail "kor-system ended with $app_code"
echo "dialog focus test: the About box took every Return typed as it appeared ($rounds rounds typed ahead)"
