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

# Macro sources as people write them: a letter with brace codes, and a
# dense one made of codes and generic forms only.
LETTER=$'Dear {VAR 1},\r
Thank you for your order of the twelfth. The goods left our warehouse today\r
and should reach you within the week; the invoice follows under separate cover.\r
{HOME}{HOME}{UP}{BOLD}Total:{BOLD} {VAR 2}{TAB}{ALT A}{65}{:} a note ~{ENTER}\r
With kind regards,{ENTER}{ENTER}The Shipping Department\r'
DENSE=$'Dear {VAR 1},{HOME}{UP} the order {ALT A} ships {65}{1,38} today. {:}note~{ENTER}\r'
BIG=$((64 * 1024 * 1024))
yes "$LETTER" | head -c 1024 > small.txt || true
yes "$LETTER" | head -c $BIG > big.txt || true
yes "$DENSE" | head -c $BIG > dense.txt || true

# Best of nine runs: prints "cpu-seconds elapsed-seconds peak-kilobytes".
# CPU time (user + system) is the figure compared; it varies far less than
# elapsed time on a busy machine.
measure() {
  local best="" wall="" peak=""
  for _ in 1 2 3 4 5 6 7 8 9; do
    "$TIME" -f "%U %S %e %M" -o stats "$@" </dev/null >/dev/null 2>/dev/null
    read -r user sys secs kb < stats
    cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$best" ] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$cpu
      wall=$secs
    fi
    peak=$kb
  done
  echo "$best $wall $peak"
}

ratio() { awk -v k="$1" -v i="$2" 'BEGIN { printf "%.2f", (k > 0 ? i / k : 0) }'; }

read -r _ _ kl_small_kb < <(measure "$KL" /N small.txt small.wpm)
read -r kl_big kl_big_wall kl_big_kb < <(measure "$KL" /N big.txt big.wpm)
read -r kl_dense kl_dense_wall kl_dense_kb < <(measure "$KL" /N dense.txt dense.wpm)
read -r iconv_big iconv_big_wall _ < <(measure sh -c 'iconv -f CP437 -t UTF-16LE big.txt > big.u16')
read -r iconv_dense iconv_dense_wall _ < <(measure sh -c 'iconv -f CP437 -t UTF-16LE dense.txt > dense.u16')

echo "letter source, 64 MiB: KL ${kl_big} s CPU (${kl_big_wall} s elapsed), iconv ${iconv_big} s CPU (${iconv_big_wall} s), iconv/KL $(ratio "$kl_big" "$iconv_big")"
echo "dense source, 64 MiB:  KL ${kl_dense} s CPU (${kl_dense_wall} s elapsed), iconv ${iconv_dense} s CPU (${iconv_dense_wall} s), iconv/KL $(ratio "$kl_dense" "$iconv_dense")"
echo "KL peak memory: 1 KiB source ${kl_small_kb} KiB, 64 MiB source ${kl_big_kb} KiB ($(awk -v s="$kl_small_kb" -v b="$kl_big_kb" 'BEGIN { printf "%+.1f%%", 100 * (b - s) / s }')), dense ${kl_dense_kb} KiB"
echo "macro sizes: $(stat -c %s SMALL.WPM), $(stat -c %s BIG.WPM) and $(stat -c %s DENSE.WPM) bytes"
