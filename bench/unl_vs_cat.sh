#!/usr/bin/env bash
# UNL beside cat: lists generated macros of 1 KiB and 32 MiB in both modes
# (command line, keys from /dev/null) and copies the same files with cat;
# prints the best of several runs, the ratio to cat and the peak memory.
# Usage: bench/unl_vs_cat.sh [path/to/unl] [runs]
set -euo pipefail
unl=$(realpath "${1:-build/bin/unl}")
runs=${2:-5}
work=$(mktemp -d /tmp/unlbench.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A macro of the usual mix (text, line ends, tabs, names, variables,
# WordPerfect characters) of about the given size.
make_macro() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
name, size = sys.argv[1], int(sys.argv[2])
line = [0xFC15, 0xFF01, ord('='), ord('1'), ord('~'), 0x8008] + [ord(c) for c in 'Hello, world'] + \
       [0x800A, 0x0009, 0x0126, 0x0150, 0xFC10, ord('{'), ord('x'), ord('}'), 0x000A]
unit = struct.pack('<%dH' % len(line), *line)
header = bytearray(58)
header[0:4] = b'\xffWPC'
struct.pack_into('<IBBBB', header, 4, 58, 1, 1, 1, 1)
struct.pack_into('<HHHIHII', header, 16, 0xFFFB, 4, 40, 0, 1, 2, 56)
body_words = (size - 60) // 2
body = (unit * (body_words * 2 // len(unit) + 1))[:body_words * 2]
with open(name, 'wb') as f:
    f.write(bytes(header) + body + b'\0\0')
PY
}

# Best elapsed seconds and largest peak RSS (KiB) of a command over the runs.
measure() {
  local best="" peak=0
  for _ in $(seq "$runs"); do
    local start end t rss
    start=$(date +%s%N)
    /usr/bin/time -v -o time.log "$@" </dev/null >/dev/null 2>&1
    end=$(date +%s%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.4f", (b-a)/1e9}')
    rss=$(awk -F': ' '/Maximum resident set size/ {print $2}' time.log)
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    [ "$rss" -gt "$peak" ] && peak=$rss
  done
  echo "$best $peak"
}

make_macro SMALL.WPM 1024
make_macro LARGE.WPM $((32 * 1024 * 1024))

printf '%-10s %-9s %10s %10s %8s %10s\n' file run seconds cat_secs ratio peak_KiB
for file in SMALL LARGE; do
  read -r cat_t cat_rss < <(measure sh -c "cat $file.WPM > $file.CAT")
  printf '%-10s %-9s %10s %10s %8s %10s\n' "$file" cat "$cat_t" "$cat_t" 1.00 "$cat_rss"
  for mode in document ascii; do
    opt=""; [ "$mode" = ascii ] && opt="/A"
    read -r t rss < <(measure "$unl" $opt "$file.WPM" "$file.TXT")
    ratio=$(awk -v a="$t" -v b="$cat_t" 'BEGIN{ if (b > 0) printf "%.2f", a/b; else print "n/a" }')
    printf '%-10s %-9s %10s %10s %8s %10s\n' "$file" "unl $mode" "$t" "$cat_t" "$ratio" "$rss"
  done
done
ls -l SMALL.WPM LARGE.WPM SMALL.TXT LARGE.TXT | awk '{print $5, $9}'
