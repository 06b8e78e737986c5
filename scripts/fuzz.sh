#!/usr/bin/env bash
# Fuzzes every file reader: each harness fuzz/<name>.cpp runs for MINUTES
# (fractions allowed) under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, from its committed seed corpus fuzz/corpus/<name>/
# (read only) plus a working corpus of its own, kept in build-fuzz/corpus/<name>/
# between runs. A crash, leak, timeout or excess of memory is a finding: the
# input is copied into fuzz/corpus/<name>/ (or into $KOR_FUZZ_FINDINGS/<name>/)
# to be committed as a regression case with its fix, and the script fails.
#
#   scripts/fuzz.sh MINUTES [NAME...]      (default: every harness)
#
# Per input: at most $KOR_FUZZ_TIMEOUT seconds (10) and $KOR_FUZZ_RSS_MB of
# memory (2048).
set -euo pipefail
cd "$(dirname "$0")/.."
if (($# < 1)) || ! [[ $1 =~ ^[0-9]+([.][0-9]+)?$ ]]; then
  echo "usage: scripts/fuzz.sh MINUTES [NAME...]" >&2
  exit 2
fi
seconds=$(awk -v m="$1" 'BEGIN { s = int(m * 60 + 0.5); print s < 1 ? 1 : s }')
shift
timeout_s="${KOR_FUZZ_TIMEOUT:-10}"
rss_mb="${KOR_FUZZ_RSS_MB:-2048}"
findings_root="${KOR_FUZZ_FINDINGS:-$PWD/fuzz/corpus}"

names=("$@")
if ((${#names[@]} == 0)); then
  for src in fuzz/*_fuzz.cpp; do names+=("$(basename "$src" .cpp)"); done
fi

bash scripts/ci-setup.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOR_BUILD_FUZZ=ON \
  -DKOR_BUILD_GUI=OFF -DKOR_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"${KOR_JOBS:-$(nproc)}" --target "${names[@]}"

export ASAN_OPTIONS="exitcode=86:detect_leaks=1"
export UBSAN_OPTIONS="exitcode=86:print_stacktrace=1:halt_on_error=1"
summary=()
failed=0
for name in "${names[@]}"; do
  seeds="fuzz/corpus/$name"
  work="build-fuzz/corpus/$name"
  artifacts="build-fuzz/findings/$name"
  log="build-fuzz/$name.log"
  mkdir -p "$work" "$artifacts"
  rm -f "$artifacts"/*
  corpus=("$work")
  if [ -d "$seeds" ]; then
    corpus+=("$seeds")
  else
    echo "fuzz: $name has no seed corpus ($seeds); it starts from nothing" >&2
  fi
  echo "fuzz: $name for $seconds s"
  set +e
  "build-fuzz/fuzz/$name" -max_total_time="$seconds" -timeout="$timeout_s" -rss_limit_mb="$rss_mb" \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "${corpus[@]}" >"$log" 2>&1
  code=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n1)
  if ((code != 0)); then
    failed=1
    mkdir -p "$findings_root/$name"
    kept=()
    for f in "$artifacts"/*; do
      [ -f "$f" ] || continue
      case "$(basename "$f")" in slow-unit-*) continue ;; esac
      cp "$f" "$findings_root/$name/"
      kept+=("$findings_root/$name/$(basename "$f")")
    done
    echo "fuzz: $name FOUND A FAULT (exit $code); the end of its log:" >&2
    tail -n 60 "$log" >&2
    echo "fuzz: the input, a regression case to commit with the fix: ${kept[*]:-(none written)}" >&2
    summary+=("$name: FAILED after ${runs:-?} executions (${speed:-?}/s)")
  else
    summary+=("$name: ${runs:-?} executions (${speed:-?}/s), no finding")
  fi
done
printf 'fuzz: %s\n' "${summary[@]}"
exit "$failed"
