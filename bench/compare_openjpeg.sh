#!/usr/bin/env bash
# kor encode + decode against OpenJPEG (opj_compress -r 16 + opj_decompress)
# as whole processes, side by side in one run, timed by hyperfine -N.
#
#   bash bench/compare_openjpeg.sh [KOR] [RUNS]
#
# KOR defaults to build/src/app/kor, RUNS to 10. The pictures are
# tests/data/camera_512_gray8.bmp resized with ImageMagick's convert (triangle
# filter, 256-colour RLE8 BMP for kor, PGM for OpenJPEG) to 512, 1024 and
# 2048 square. Each side runs twice: with the plane cap that gives about
# 0.6 bpp (11, 13, 15) and with every plane. The ratio is
# (kor encode + kor decode) / (opj_compress + opj_decompress), from the means.
# Skips (status 0) when convert, hyperfine, opj_compress or opj_decompress is
# missing: nothing in the build or the tests needs them.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kor="${1:-$here/build/src/app/kor}"
runs="${2:-10}"

for tool in convert hyperfine opj_compress opj_decompress; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    echo "compare_openjpeg: $tool not found; skipped"
    exit 0
  fi
done
if [[ ! -x "$kor" ]]; then
  echo "compare_openjpeg: no kor at $kor (build first, or name it)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Mean seconds of one command, run $runs times after two warm-ups.
mean_of() {
  hyperfine -N -w 2 -r "$runs" --export-csv "$work/t.csv" "$1" > /dev/null 2>&1
  awk -F, 'NR == 2 { print $2 }' "$work/t.csv"
}

printf '%-6s %-5s %7s %9s %9s %9s %9s %9s %9s %7s\n' side cap bpp kor_enc kor_dec kor_sum opj_enc opj_dec opj_sum ratio
for side in 512 1024 2048; do
  bmp="$work/cam$side.bmp"
  pgm="$work/cam$side.pgm"
  convert "$here/tests/data/camera_512_gray8.bmp" -filter triangle -resize "${side}x${side}" \
    -type palette -colors 256 "BMP3:$bmp"
  convert "$bmp" "$pgm"
  opj_enc="$(mean_of "opj_compress -i $pgm -o $work/o.j2k -r 16")"
  opj_dec="$(mean_of "opj_decompress -i $work/o.j2k -o $work/o.pgm")"
  case "$side" in 512) low=11 ;; 1024) low=13 ;; *) low=15 ;; esac
  for cap in "$low" 0; do
    "$kor" encode "$bmp" "$work/k.koz" --wavelet daub4 --max-planes "$cap" > /dev/null
    bytes="$(stat -c %s "$work/k.koz")"
    enc="$(mean_of "$kor encode $bmp $work/k.koz --wavelet daub4 --max-planes $cap")"
    dec="$(mean_of "$kor decode $work/k.koz $work/k.bmp")"
    awk -v side="$side" -v cap="$cap" -v bytes="$bytes" -v e="$enc" -v d="$dec" -v oe="$opj_enc" -v od="$opj_dec" \
      'BEGIN { printf "%-6s %-5s %7.3f %7.1fms %7.1fms %7.1fms %7.1fms %7.1fms %7.1fms %7.3f\n",
               side, cap == 0 ? "all" : cap, 8 * bytes / (side * side), 1000 * e, 1000 * d, 1000 * (e + d),
               1000 * oe, 1000 * od, 1000 * (oe + od), (e + d) / (oe + od) }'
  done
done
