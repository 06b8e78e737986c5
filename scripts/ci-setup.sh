#!/usr/bin/env bash
# Installs what the CI needs beyond the ordinary set-up: clang with its
# sanitizer and libFuzzer runtimes, for scripts/sanitize.sh and scripts/fuzz.sh.
set -euo pipefail
exec bash "$(dirname "$0")/setup.sh" clang-14 libclang-rt-14-dev
