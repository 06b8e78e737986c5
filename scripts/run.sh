#!/usr/bin/env bash
# Installs what is missing, builds, and starts the windowed program (needs a display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec build/src/app/kor-system "$@"
