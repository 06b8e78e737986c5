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
fail_prefix="gui tests"
source "$(dirname "$0")/xvfb_session.sh"
xvfb_session_start
KOR_PICTURE_DIR="$pictures" "$tests" "$@"
