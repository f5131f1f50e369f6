#!/usr/bin/env bash
# Times KL on generated ASCII macro sources of 1 KiB and 64 MiB against
# iconv -f CP437 -t UTF-16LE on the same 64 MiB file, and reports KL's peak
# memory for both sizes.
#   bench/kl_vs_iconv.sh [path to kl]   (default: build/bin/kl)
set -euo pipefail

KL=$(realpath "${1:-build/bin/kl}")
TIME=/usr/bin/time
[ -x "$KL" ] || { echo "no kl at $KL" >&2; exit 1; }
[ -x "$TIME" ] || { echo "install GNU time (apt-get install time)" >&2; exit 1; }

WORK=$(mktemp -d /tmp/klbXXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# A macro source line: text, named codes, generic forms and a comment.
LINE=$'Dear {VAR 1},{HOME}{UP} the order {ALT A} ships {65}{1,38} today. {:}note~{ENTER}\r'
yes "$LINE" | head -c 1024 > small.txt || true
yes "$LINE" | head -c $((64 * 1024 * 1024)) > big.txt || true

# Best of three: prints "seconds peak-kilobytes".
measure() {
  local best="" peak=""
  for _ in 1 2 3; do
    "$TIME" -f "%e %M" -o stats "$@" </dev/null >/dev/null 2>/dev/null
    read -r secs kb < stats
    if [ -z "$best" ] || awk -v a="$secs" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$secs; fi
    peak=$kb
  done
  echo "$best $peak"
}

read -r kl_small_s kl_small_kb < <(measure "$KL" /N small.txt small.wpm)
read -r kl_big_s kl_big_kb < <(measure "$KL" /N big.txt big.wpm)
read -r iconv_s iconv_kb < <(measure sh -c 'iconv -f CP437 -t UTF-16LE big.txt > big.u16')

echo "source 64 MiB: KL ${kl_big_s} s, iconv ${iconv_s} s, iconv/KL $(awk -v k="$kl_big_s" -v i="$iconv_s" 'BEGIN { printf "%.2f", (k > 0 ? i / k : 0) }')"
echo "KL peak memory: 1 KiB source ${kl_small_kb} KiB, 64 MiB source ${kl_big_kb} KiB ($(awk -v s="$kl_small_kb" -v b="$kl_big_kb" 'BEGIN { printf "%+.1f%%", 100 * (b - s) / s }'))"
echo "macro sizes: $(stat -c %s SMALL.WPM) and $(stat -c %s BIG.WPM) bytes"
