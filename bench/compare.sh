#!/usr/bin/env bash
# Whole-process comparison with standard tools, side by side in one run:
#   KL on ASCII sources of 1 KiB, 1 MiB and 64 MiB beside iconv and cat;
#   KL on a 64 MiB letter (prose, a code every 244 bytes) and a 64 MiB dense
#   source (a code every 11 bytes) beside the floor program (bench/floor.cpp:
#   KL's own reads and writes and no work between them), iconv and cat;
#   UNL (document and /A) on macros of the same sizes beside cat, and all
#   three forms of UNL on the macro made from the letter beside cat and the
#   floor program with UNL /A's reads and writes;
#   KL on a wildcard batch of 10,000 small sources beside cp of the same files,
#   once in the work folder and once four folders deeper; kl -d and unl -d on
#   the same names as a shell expands them, beside cp of those names;
#   the Unix interface beside the DOS one, and kl -o on UTF-8 text with a
#   quarter of its characters beyond ASCII beside KL on the same text in
#   code page 437;
#   one tiny conversion a process, 1,000 processes in a loop, beside cp and
#   true; the peak memory of a DOS batch of 100,000 sources;
#   kl -n on 10 MiB of unknown codes, with its warnings limited and not.
# Times are wall-clock seconds from hyperfine, the best and the median of the
# runs; ratios and targets use the best, the run least disturbed on a shared
# machine. The sides of the ratios closest to their targets (KL on the letter
# and its floor, both batches against cp, UTF-8 against code page 437, the
# tiny loops) run in turns, so that a slow minute slows both alike. Peak
# memory is GNU time's maximum resident set size. The last lines say which
# targets are met.
# The programs run headless (standard input is /dev/null), KL with /N so that
# no report goes into the build folder. The batch sources have lower-case
# names, so each one is found without regard to case.
#   bench/compare.sh [folder holding kl, unl and floor] [runs]   (default: build/bin 10)
# With KEEP=folder in the environment, the outputs of the conversions are
# kept there, to be compared with those of another build.
set -euo pipefail

BIN=$(realpath "${1:-build/bin}")
RUNS=${2:-10}
KL=$BIN/kl
UNL=$BIN/unl
FLOOR=$BIN/floor
BATCH_FILES=10000
BIG_BATCH_FILES=100000
LOOP_RUNS=1000
KEEP=${KEEP:-}
for tool in "$KL" "$UNL" "$FLOOR" /usr/bin/time "$(command -v hyperfine || true)" \
            "$(command -v iconv || true)" "$(command -v python3 || true)"; do
  [ -n "$tool" ] && [ -x "$tool" ] || {
    echo "missing: ${tool:-hyperfine, iconv or python3} (tools/bootstrap installs them)" >&2
    exit 1
  }
done

if [ -n "$KEEP" ]; then mkdir -p "$KEEP" && KEEP=$(realpath "$KEEP"); fi
WORK=$(mktemp -d /tmp/klcmpXXXXXX)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"

# --- inputs -------------------------------------------------------------------

declare -A SIZE=([1K]=1024 [1M]=$((1024 * 1024)) [64M]=$((64 * 1024 * 1024)))
declare -A SIZE_NAME=([1K]="1 KiB" [1M]="1 MiB" [64M]="64 MiB" [CODES]="64 MiB codes only"
                      [LETTER]="64 MiB letter" [DENSE]="64 MiB dense")
SIZES=(1K 1M 64M)

# A macro source as people write one: a letter with brace codes, CR LF lines.
LETTER=$'Dear {VAR 1},\r
Thank you for your order of the twelfth. The goods left our warehouse today\r
and should reach you within the week; the invoice follows under separate cover.\r
{HOME}{HOME}{UP}{BOLD}Total:{BOLD} {VAR 2}{TAB}{ALT A}{65}{:} a note ~{ENTER}\r
With kind regards,{ENTER}{ENTER}The Shipping Department\r'
# One made of brace codes and their generic forms only.
CODES=$'Dear {VAR 1},{HOME}{UP} the order {ALT A} ships {65}{1,38} today. {:}note~{ENTER}\r'
# Prose with a code every 244 bytes, and a code every 11 bytes among words,
# tabs and code page 437 letters (each line ends with the LF that yes adds).
LETTER_PROSE=$'Thank you for your order of the twelfth. The goods left our warehouse today and\r
should reach you within the week; the invoice follows under separate cover, as\r
agreed with your office. We do hope that all of it arrives in one piece.  {ENTER}\r'
DENSE=$'a {HOME} caf\x82 {Enter}\tto {IF} be {VAR 1} or {ALT A} no{:}comment~ it {KEY MACRO 3} is {65}\tso {1,38} ok {HOME}\r'

# A macro of the usual mix (text, line ends, tabs, names, variables,
# WordPerfect characters) of exactly the given size.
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

for s in "${SIZES[@]}"; do
  yes "$LETTER" | head -c "${SIZE[$s]}" > "SRC$s.TXT" || true
  make_macro "MAC$s.WPM" "${SIZE[$s]}"
done
yes "$CODES" | head -c "${SIZE[64M]}" > SRCCODES.TXT || true
yes "$LETTER_PROSE" | head -c "${SIZE[64M]}" > SRCLETTER.TXT || true
yes "$DENSE" | head -c "${SIZE[64M]}" > SRCDENSE.TXT || true
# The letter with a quarter of its characters accented letters, in code page
# 437 with CR LF and in UTF-8 with LF.
python3 - <<'PY'
accented = bytes([0x82, 0x81, 0x84, 0x94, 0x8A, 0x85, 0xA0, 0x87, 0x9A, 0x8E])
prose = (b"Thank you for your order of the twelfth. The goods left our warehouse today "
         b"and should reach you soon, as agreed")
line = bytes(accented[i // 4 % len(accented)] if i % 4 == 0 else c
             for i, c in enumerate(prose)) + b" {ENTER}\r\n"
text = line * (64 * 1024 * 1024 // len(line))
open("SRCU25.TXT", "wb").write(text)
open("srcu25.txt", "wb").write(text.decode("cp437").replace("\r\n", "\n").encode("utf-8"))
PY
"$KL" /N SRCLETTER.TXT MACLETTER.WPM </dev/null >/dev/null
# UNL /A's bytes written for every 100 read from that macro, for the floor.
"$UNL" /A MACLETTER.WPM LISTING.TXT </dev/null >/dev/null
UNL_PERCENT=$((100 * $(stat -c %s LISTING.TXT) / $(stat -c %s MACLETTER.WPM)))
printf 'Dear {VAR 1},{ENTER}\r\n' > TINY.TXT
printf 'Dear {VAR 1},{ENTER}\n' > tiny.txt
"$KL" /N TINY.TXT TINY.WPM </dev/null >/dev/null
mkdir batch copy
(cd batch && for i in $(seq -w 1 "$BATCH_FILES"); do printf '%s\n' "$LETTER" > "note$i.txt"; done)
DEEP=deep1/deep2/deep3/deep4
mkdir -p "$DEEP"
cp -R batch "$DEEP/batch"

# --- measuring ----------------------------------------------------------------

declare -A MEDIAN BEST PEAK

# measure KEY PREPARE OUTPUT COMMAND [PRODUCT]: the best and the median
# seconds of the command over the runs after a warm-up (hyperfine, no shell
# between; standard output to the file OUTPUT or to null), then the peak
# memory of one more run, whose file PRODUCT is kept when KEEP is set.
measure() {
  local key=$1 prepare=$2 output=$3 command=$4 product=${5:-}
  hyperfine -N --style none --warmup 1 --runs "$RUNS" --prepare "$prepare" --output "$output" \
            --export-csv times.csv --command-name "$key" "$command" >/dev/null 2>hyperfine.err ||
    { cat hyperfine.err >&2; exit 1; }
  # command,mean,stddev,median,user,system,min,max
  IFS=, read -r _ _ _ "MEDIAN[$key]" _ _ "BEST[$key]" _ < <(tail -n 1 times.csv)
  peak "$key" "$prepare" "$command" "$output" "$product"
}

# peak KEY PREPARE COMMAND [OUTPUT [PRODUCT]]: the peak memory of one run.
peak() {
  local key=$1 prepare=$2 command=$3 output=${4:-null} product=${5:-}
  eval "$prepare"
  if [ "$output" = null ]; then output=/dev/null; fi
  eval "set -- $command"
  /usr/bin/time -f %M -o peak.txt "$@" <"/dev/null" >"$output" 2>/dev/null
  PEAK[$key]=$(tail -n 1 peak.txt)
  if [ -n "$KEEP" ] && [ -n "$product" ]; then cp "$product" "$KEEP/$key"; fi
}

# measure_turns ROUNDS KEY PREPARE COMMAND [KEY PREPARE COMMAND ...]: the
# best and the median seconds of each command over ROUNDS rounds that run
# every command once in turn (after a round of warm-up), so that a slow
# minute of a shared machine slows all of them alike; standard output to
# null. Used for the sides of the ratios at their targets' edge.
measure_turns() {
  local rounds=$1 i key
  shift
  local -a args=() keys=()
  while [ $# -gt 0 ]; do
    keys+=("$1")
    args+=(--prepare "$2" --command-name "$1" "$3")
    shift 3
  done
  : >turns.csv
  for ((i = 0; i <= rounds; ++i)); do
    hyperfine -N --style none --runs 1 --export-csv round.csv "${args[@]}" >/dev/null 2>hyperfine.err ||
      { cat hyperfine.err >&2; exit 1; }
    [ "$i" -eq 0 ] || tail -n +2 round.csv >>turns.csv
  done
  for key in "${keys[@]}"; do
    # command,mean,...: the best and the median of the rounds
    read -r "BEST[$key]" "MEDIAN[$key]" < <(awk -F, -v k="$key" '$1 == k { print $2 }' turns.csv |
      sort -g | awk '{ v[NR] = $1 } END { print v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }')
  done
}

# measure_pair KEY_A PREPARE_A COMMAND_A KEY_B PREPARE_B COMMAND_B
#              [PRODUCT_A PRODUCT_B]: measure_turns of the two over the runs,
# then the peak memory of one more run of each, whose files are kept when
# KEEP is set.
measure_pair() {
  measure_turns "$RUNS" "$1" "$2" "$3" "$4" "$5" "$6"
  peak "$1" "$2" "$3" null "${7:-}"
  peak "$4" "$5" "$6" null "${8:-}"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

row() {  # row LABEL KEY BASE_KEY
  printf '  %-34s %10.4f %10.4f %8s %10s\n' "$1" "${BEST[$2]}" "${MEDIAN[$2]}" \
         "$(ratio "${BEST[$2]}" "${BEST[$3]}")" "${PEAK[$2]}"
}

header() {
  printf '\n%s\n  %-34s %10s %10s %8s %10s\n' "$1" "" "best s" "median s" "x $2" "peak KiB"
}

for s in "${SIZES[@]}" CODES LETTER DENSE; do
  # KL on the letter runs in turns with its floor, below.
  [ "$s" = LETTER ] || measure "kl$s" "rm -f OUT.WPM" null "$KL /N SRC$s.TXT OUT.WPM" OUT.WPM
  measure "iconv$s" true null "iconv -f CP437 -t UTF-16LE -o OUT.U16 SRC$s.TXT"
  measure "cat$s" true ./OUT.CAT "cat SRC$s.TXT"
done
measure_pair klLETTER "rm -f OUT.WPM" "$KL /N SRCLETTER.TXT OUT.WPM" \
             floorLETTER "rm -f OUT.FLR" "$FLOOR SRCLETTER.TXT OUT.FLR" OUT.WPM
measure floorDENSE "rm -f OUT.FLR" null "$FLOOR SRCDENSE.TXT OUT.FLR"
measure unlLETTER "rm -f OUT.TXT" null "$UNL MACLETTER.WPM OUT.TXT" OUT.TXT
measure unlaLETTER "rm -f OUT.TXT" null "$UNL /A MACLETTER.WPM OUT.TXT" OUT.TXT
measure unluxLETTER "rm -f ux.out" ./ux.out "$UNL -- MACLETTER.WPM" ux.out
measure catmLETTER true ./OUT.CAT "cat MACLETTER.WPM"
measure floormLETTER "rm -f OUT.FLR" null "$FLOOR MACLETTER.WPM OUT.FLR $UNL_PERCENT"
for s in "${SIZES[@]}"; do
  measure "unl$s" "rm -f OUT.TXT" null "$UNL MAC$s.WPM OUT.TXT" OUT.TXT
  measure "unla$s" "rm -f OUT.TXT" null "$UNL /A MAC$s.WPM OUT.TXT" OUT.TXT
  measure "catm$s" true ./OUT.CAT "cat MAC$s.WPM"
done
# The wildcard batch in turns with cp -R of its folder, which holds the
# sources alone each time; the macros of the last run are counted.
for place in . "$DEEP"; do
  key=$([ "$place" = . ] && echo "" || echo deep)
  cd "$WORK/$place/batch"
  measure_pair "cp$key" "bash -c 'find . -name \"*.WPM\" -delete && rm -rf ../copy'" \
               "cp -R ../batch ../copy" \
               "batch$key" "find . -name '*.WPM' -delete" "$KL /N '*.TXT'"
  count=$(find . -name '*.WPM' | wc -l)
  if [ -z "$key" ]; then written=$count; else writtendeep=$count; fi
done
cd "$WORK"
# The Unix batch: the shell expands the notes' names (measure leaves files of
# its own here), kl -d and unl -d write every output into one folder; beside
# cp of the same names expanded the same way.
cd batch
measure_pair uxkl "bash -c 'rm -rf ../uxkl && mkdir ../uxkl'" "bash -c '$KL -d ../uxkl -- note*.txt'" \
             uxcp "bash -c 'rm -rf ../uxcp && mkdir ../uxcp'" "bash -c 'cp -- note*.txt ../uxcp/'"
uxWritten=$(find ../uxkl -name 'note*.wpm' | wc -l)
cd ../uxkl
measure_pair uxunl "bash -c 'rm -rf ../uxunl && mkdir ../uxunl'" \
             "bash -c '$UNL -d ../uxunl -- note*.wpm'" \
             uxcpm "bash -c 'rm -rf ../uxcpm && mkdir ../uxcpm'" "bash -c 'cp -- note*.wpm ../uxcpm/'"
uxListed=$(find ../uxunl -name 'note*.txt' | wc -l)
cd "$WORK"

# --- report -------------------------------------------------------------------

echo "Whole-process comparison, $RUNS runs each after a warm-up ($(nproc) CPUs, $(uname -r))"
header "KL on ASCII sources" cat
for s in "${SIZES[@]}" CODES; do
  row "${SIZE_NAME[$s]}  KL" "kl$s" "cat$s"
  row "${SIZE_NAME[$s]}  iconv CP437 UTF-16LE" "iconv$s" "cat$s"
  row "${SIZE_NAME[$s]}  cat" "cat$s" "cat$s"
done
for s in LETTER DENSE; do
  header "KL on the ${SIZE_NAME[$s]} source" floor
  row "KL" "kl$s" "floor$s"
  row "floor" "floor$s" "floor$s"
  row "iconv CP437 UTF-16LE" "iconv$s" "floor$s"
  row "cat" "cat$s" "floor$s"
done
header "UNL on macros" cat
for s in "${SIZES[@]}"; do
  row "${SIZE_NAME[$s]}  UNL document" "unl$s" "catm$s"
  row "${SIZE_NAME[$s]}  UNL /A" "unla$s" "catm$s"
  row "${SIZE_NAME[$s]}  cat" "catm$s" "catm$s"
done
header "UNL on the macro of the 64 MiB letter" cat
row "UNL document" unlLETTER catmLETTER
row "UNL /A" unlaLETTER catmLETTER
row "unl -- x.wpm > x.txt" unluxLETTER catmLETTER
row "floor (UNL /A's reads and writes)" floormLETTER catmLETTER
row "cat" catmLETTER catmLETTER
header "Wildcard batch of $BATCH_FILES sources ($written macros written)" cp
row "KL *.TXT" batch cp
row "cp" cp cp
header "The same batch four folders deeper ($writtendeep macros written)" cp
row "KL *.TXT" batchdeep cpdeep
row "cp" cpdeep cpdeep
header "The Unix batch: $uxWritten macros, then $uxListed listings, written into one folder" cp
row "kl -d OUT *.txt" uxkl uxcp
row "cp *.txt OUT/" uxcp uxcp
row "unl -d OUT *.wpm" uxunl uxcpm
row "cp *.wpm OUT/" uxcpm uxcpm

FAILED=0
# target LABEL VALUE COMPARISON LIMIT
target() {
  local verdict=met
  awk -v v="$2" -v l="$4" "BEGIN { exit !(v $3 l) }" || { verdict=MISSED; FAILED=1; }
  printf '  %-52s %8s  %s %s  %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
growth() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", 100 * (b - a) / a }'; }

echo
echo "Targets"
# target_ratio LABEL KEY_A KEY_B COMPARISON LIMIT: the best time of A over B.
target_ratio() { target "$1" "$(ratio "${BEST[$2]}" "${BEST[$3]}")" "$4" "$5"; }
target_ratio "KL 64 MiB: iconv time / KL time" iconv64M kl64M ">=" 2
target_ratio "KL 64 MiB codes only: iconv time / KL time" iconvCODES klCODES ">=" 2
target_ratio "KL 64 MiB dense: KL time / iconv time" klDENSE iconvDENSE "<=" 0.6
target_ratio "KL 64 MiB letter: KL time / iconv time" klLETTER iconvLETTER "<=" 0.25
target_ratio "KL 64 MiB letter: KL time / floor time" klLETTER floorLETTER "<=" 1.3
for s in "${SIZES[@]}"; do
  target_ratio "UNL document ${SIZE_NAME[$s]}: UNL time / cat time" "unl$s" "catm$s" "<=" 4
  target_ratio "UNL /A ${SIZE_NAME[$s]}: UNL time / cat time" "unla$s" "catm$s" "<=" 4
done
for k in unlLETTER unlaLETTER unluxLETTER; do
  target_ratio "UNL on the letter's macro ($k): UNL time / cat time" "$k" catmLETTER "<=" 1.5
done
target_ratio "batch of $BATCH_FILES: KL time / cp time" batch cp "<=" 1.1
target_ratio "batch four folders deeper: KL time / cp time" batchdeep cpdeep "<=" 1.1
target_ratio "kl -d of $BATCH_FILES: kl time / cp time" uxkl uxcp "<=" 1.1
target_ratio "unl -d of $BATCH_FILES: unl time / cp time" uxunl uxcpm "<=" 1.1
if [ "$writtendeep" -ne "$BATCH_FILES" ]; then
  echo "  the deep batch wrote $writtendeep macros, not $BATCH_FILES"
  FAILED=1
fi
if [ "$uxWritten" -ne "$BATCH_FILES" ] || [ "$uxListed" -ne "$BATCH_FILES" ]; then
  echo "  the Unix batch wrote $uxWritten macros and $uxListed listings, not $BATCH_FILES"
  FAILED=1
fi
target "KL peak memory, 64 MiB against 1 KiB (%)" \
       "$(growth "${PEAK[kl1K]}" "${PEAK[kl64M]}")" "<=" 10
target "UNL document peak memory, 64 MiB against 1 KiB (%)" \
       "$(growth "${PEAK[unl1K]}" "${PEAK[unl64M]}")" "<=" 10
target "UNL /A peak memory, 64 MiB against 1 KiB (%)" \
       "$(growth "${PEAK[unla1K]}" "${PEAK[unla64M]}")" "<=" 10
if [ "$written" -ne "$BATCH_FILES" ]; then
  echo "  the batch wrote $written macros, not $BATCH_FILES"
  FAILED=1
fi

# --- the Unix interface -------------------------------------------------------
# unl -- x.wpm > x.txt (UTF-8, LF) and kl x.txt -o x.wpm beside the DOS
# interface's UNL /A and KL on the same listing with CR LF line ends, each
# pair measured one after the other, once the inputs are on disk, so that
# both sides run under the same conditions.

UNIX_SIZES=(1M 64M)
for s in "${UNIX_SIZES[@]}"; do
  "$UNL" -- "MAC$s.WPM" > "ux$s.txt"
  "$UNL" /A "MAC$s.WPM" "DOS$s.TXT" </dev/null >/dev/null
done
sync
for s in "${UNIX_SIZES[@]}"; do
  measure "unlux$s" "rm -f ux$s.out" "./ux$s.out" "$UNL -- MAC$s.WPM" "ux$s.out"
  measure "unldos$s" "rm -f OUT.TXT" null "$UNL /A MAC$s.WPM OUT.TXT" OUT.TXT
  measure "klux$s" "rm -f ux$s.wpm" null "$KL ux$s.txt -o ux$s.wpm" "ux$s.wpm"
  measure "kldos$s" "rm -f OUT.WPM" null "$KL /N DOS$s.TXT OUT.WPM" OUT.WPM
done

header "The Unix interface beside the DOS one" DOS
for s in "${UNIX_SIZES[@]}"; do
  row "${SIZE_NAME[$s]}  unl -- x.wpm > x.txt" "unlux$s" "unldos$s"
  row "${SIZE_NAME[$s]}  UNL /A x.wpm x.txt" "unldos$s" "unldos$s"
  row "${SIZE_NAME[$s]}  kl x.txt -o x.wpm" "klux$s" "kldos$s"
  row "${SIZE_NAME[$s]}  KL /N X.TXT X.WPM" "kldos$s" "kldos$s"
done
echo
for s in "${UNIX_SIZES[@]}"; do
  target "unl -- ${SIZE_NAME[$s]}: Unix time / DOS time" \
         "$(ratio "${BEST[unlux$s]}" "${BEST[unldos$s]}")" "<=" 1.10
  target "kl -o ${SIZE_NAME[$s]}: Unix time / DOS time" \
         "$(ratio "${BEST[klux$s]}" "${BEST[kldos$s]}")" "<=" 1.10
done

# --- many unknown codes ---------------------------------------------------------
# kl -n on 10 MiB made of the unknown code {X} only: a warning every three
# bytes, the first 1,000 shown and the rest counted, and all of them shown.

python3 -c 'import sys; sys.stdout.write("{X}" * (10 * 1024 * 1024 // 3))' > xcodes.txt
measure "klx" true null "$KL -n xcodes.txt"
measure "klxall" true null "$KL -n --max-warnings=0 xcodes.txt"
header "kl -n on 10 MiB of unknown codes ($(("$KL" -n --max-warnings=0 xcodes.txt 2>&1 || true) | wc -l) warnings)" "kl 1 MiB listing"
row "first 1,000 shown" klx klux1M
row "all shown" klxall klux1M
echo
target "kl -n, all of 10 MiB of unknown codes: peak memory against kl -o 1 MiB (%)" \
       "$(growth "${PEAK[klux1M]}" "${PEAK[klxall]}")" "<=" 10

# --- UTF-8 text, one conversion a process, the big batch -----------------------

measure_pair klu8 "rm -f u25.wpm" "$KL -o u25.wpm srcu25.txt" \
             klcp "rm -f OUT.WPM" "$KL /N SRCU25.TXT OUT.WPM" u25.wpm OUT.WPM

# loop KEY COMMAND: the key, a preparation and the command run LOOP_RUNS
# times by one shell, for measure_turns.
loop() { printf '%s\0true\0%s\0' "$1" "bash -c 'for ((i = 0; i < $LOOP_RUNS; ++i)); do $2; done'"; }
mapfile -d '' LOOPS < <(loop looptrue "/bin/true"
                         loop loopcp "/bin/cp TINY.TXT T.CP"
                         loop loopkldos "$KL /N TINY.TXT T.WPM </dev/null"
                         loop loopklux "$KL -o t.wpm tiny.txt"
                         loop loopunldos "$UNL /A TINY.WPM T.TXT </dev/null"
                         loop loopunlux "$UNL -- TINY.WPM >t.txt")
# Four rounds of the six loops in turns.
measure_turns 4 "${LOOPS[@]}"

mkdir bigbatch
python3 - "$BIG_BATCH_FILES" "$LETTER" <<'PY'
import sys
count, text = int(sys.argv[1]), sys.argv[2].encode() + b"\n"
for i in range(1, count + 1):
    open("bigbatch/note%06d.txt" % i, "wb").write(text)
PY
(cd bigbatch && /usr/bin/time -f %M -o ../peak.txt "$KL" /N '*.TXT' </dev/null >/dev/null 2>&1)
bigPeak=$(tail -n 1 peak.txt)
bigWritten=$(find bigbatch -name '*.WPM' | wc -l)
rm -rf bigbatch

header "kl -o on UTF-8 text, a quarter of its characters beyond ASCII" "KL /N"
row "kl -o x.wpm x.txt (UTF-8, LF)" klu8 klcp
row "KL /N X.TXT X.WPM (code page 437, CR LF)" klcp klcp

# per LABEL KEY: the time of one process of the loop, in milliseconds.
per() { awk -v t="${BEST[$2]}" -v n="$LOOP_RUNS" 'BEGIN { printf "%.3f", 1000 * t / n }'; }
echo
echo "One tiny conversion a process, $LOOP_RUNS processes by one shell"
printf '  %-34s %10s %8s\n' "" "best ms" "x cp"
for k in looptrue loopcp loopkldos loopklux loopunldos loopunlux; do
  case $k in
    looptrue) label=true ;; loopcp) label="cp X.TXT Y" ;;
    loopkldos) label="KL /N X.TXT X.WPM" ;; loopklux) label="kl -o x.wpm x.txt" ;;
    loopunldos) label="UNL /A X.WPM X.TXT" ;; loopunlux) label="unl -- x.wpm > x.txt" ;;
  esac
  printf '  %-34s %10s %8s\n' "$label" "$(per "$label" $k)" "$(ratio "${BEST[$k]}" "${BEST[loopcp]}")"
done
echo
echo "DOS batch of $BIG_BATCH_FILES sources ($bigWritten macros written): peak $bigPeak KiB"

echo
target_ratio "kl -o UTF-8: kl -o time / KL /N time on code page 437" klu8 klcp "<=" 1.15
for k in loopkldos loopklux loopunldos loopunlux; do
  target_ratio "one tiny conversion ($k): time / cp time" $k loopcp "<=" 1
done
target "DOS batch of $BIG_BATCH_FILES: peak memory (KiB)" "$bigPeak" "<=" 8192
if [ "$bigWritten" -ne "$BIG_BATCH_FILES" ]; then
  echo "  the batch of $BIG_BATCH_FILES wrote $bigWritten macros"
  FAILED=1
fi
exit $FAILED
