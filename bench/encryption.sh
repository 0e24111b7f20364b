#!/usr/bin/env bash
# Times encrypted compression tasks (AES-256, WinZip AE-2) of the program, run headless with
# --run ID, and writes the medians to bench/RESULTS.md:
#   1. the first run of the 256 MiB corpus, encrypted against unencrypted (goal <= 1.1x);
#   2. 100,000 small files (bench/make-small-files), encrypted, against
#      `7zz a -tzip -mem=AES256 -mx=5` on the same tree (goal <= 0.5x), and the same task
#      unencrypted beside them;
#   3. the second run of the corpus with 5% of the files changed, encrypted and reusing the
#      first archive, against `zip -r -6` of the changed tree (goal <= 0.1x).
# Every encrypted archive of the first round is checked with `7zz t` and the password.
#
#   bench/encryption.sh [--runs N] [--size 256M] [--count 100000]
#
# Environment: TORMELIN_BENCH_BUILD (release build folder, default ../build-bench beside the
# repository), TORMELIN_BENCH_PROG (a program already built: used instead of building one),
# TORMELIN_BENCH_DIR (work folder, default /tmp/tormelin-bench-szyfr), TORMELIN_MAKE_CORPUS (the
# corpus generator, default ../shared/bench/make-corpus beside the repository).
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${TORMELIN_BENCH_BUILD:-$REPO/../build-bench}
WORK=${TORMELIN_BENCH_DIR:-/tmp/tormelin-bench-szyfr}
RUNS=3
SIZE=256M
COUNT=100000
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) RUNS=$2; shift 2 ;;
    --size) SIZE=$2; shift 2 ;;
    --count) COUNT=$2; shift 2 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
for tool in zip 7zz /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done

if [ -z "${TORMELIN_BENCH_PROG:-}" ]; then
  echo "== building the release program in $BUILD"
  cmake -S "$REPO" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORMELIN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$BUILD" --target RurozedeDudevo -j2 >/dev/null
fi
mkdir -p "$WORK"
PROG_DIR=$WORK/prog
rm -rf "$PROG_DIR" && mkdir -p "$PROG_DIR"
if [ -n "${TORMELIN_BENCH_PROG:-}" ]; then cp "$TORMELIN_BENCH_PROG" "$PROG_DIR/RurozedeDudevo"; else
cp "$(find "$BUILD" -name RurozedeDudevo -type f -perm -u+x | head -1)" "$PROG_DIR/"; fi
PROG=$PROG_DIR/RurozedeDudevo
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# No desktop secret store: the password goes encrypted into the program's own settings file.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus
HASLO='Benchmark-Haslo-1'

MAKE_CORPUS=${TORMELIN_MAKE_CORPUS:-$REPO/../shared/bench/make-corpus}
[ -x "$MAKE_CORPUS" ] || MAKE_CORPUS=/work/shared/bench/make-corpus
CORPUS=$WORK/corpus-$SIZE
[ -f "$CORPUS.done" ] || { rm -rf "$CORPUS"; "$MAKE_CORPUS" "$CORPUS" --size "$SIZE" >/dev/null; touch "$CORPUS.done"; }
SMALL=$WORK/small-$COUNT
[ -f "$SMALL.done" ] || { rm -rf "$SMALL"; "$REPO/bench/make-small-files" "$SMALL" --count "$COUNT"; touch "$SMALL.done"; }
MUT=$WORK/changed
rm -rf "$MUT" && cp -a "$CORPUS" "$MUT"

# Tasks through --import, the password with them.
task() {   # task NAME SOURCE TARGET EXTRA-JSON
  printf '{"format":"tormelin-backup-tasks","version":1,"tasks":[{"nazwa":"%s","typ":1,"cykl":0,"dt":"2030-01-01 00:00:00","zrodlo":"%s/","cel":"%s/"%s}]}' \
    "$1" "$2" "$3" "$4" > "$WORK/task.json"
  "$PROG" --import "$WORK/task.json" >/dev/null
  "$PROG" --list --json | python3 -c "import json,sys; print(max(t['id'] for t in json.load(sys.stdin) if t['nazwa']=='$1'))"
}
OUT=$WORK/out
PLAIN_ID=$(task plain "$CORPUS" "$OUT/plain" '')
ENC_ID=$(task enc "$CORPUS" "$OUT/enc" ",\"archive_password\":\"$HASLO\"")
SMALL_ID=$(task small "$SMALL" "$OUT/small" ",\"archive_password\":\"$HASLO\"")
SMALLPLAIN_ID=$(task smallplain "$SMALL" "$OUT/smallplain" '')
SECOND_ID=$(task second "$MUT" "$OUT/second" ",\"archive_password\":\"$HASLO\"")

. "$REPO/bench/common.sh"
check() {   # check ARCHIVE-FOLDER
  local a; a=$(ls "$1"/*.zip | tail -1)
  7zz t "-p$HASLO" "$a" >/dev/null || { echo "7zz t rejects $a" >&2; exit 1; }
}
rm -f "$WORK"/*.times
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)

echo "== first runs of $CORPUS, encrypted and not, $RUNS times"
for run in $(seq "$RUNS"); do
  rm -rf "$OUT/plain" "$OUT/enc" && mkdir -p "$OUT/plain" "$OUT/enc"
  measure plain "$PROG" --run "$PLAIN_ID"
  measure enc "$PROG" --run "$ENC_ID"
  [ "$run" = 1 ] && check "$OUT/enc"
  echo "   run $run done"
done

echo "== $COUNT small files, encrypted, against 7zz AES-256, $RUNS times"
for run in $(seq "$RUNS"); do
  rm -rf "$OUT/small" "$OUT/smallplain" && mkdir -p "$OUT/small" "$OUT/smallplain"
  measure smallplain "$PROG" --run "$SMALLPLAIN_ID"
  measure small "$PROG" --run "$SMALL_ID"
  [ "$run" = 1 ] && check "$OUT/small"
  rm -f "$WORK/7zz.zip"
  measure small7zz sh -c "cd '$SMALL' && 7zz a -tzip -mem=AES256 -mx=5 '-p$HASLO' '$WORK/7zz.zip' . >/dev/null"
  echo "   run $run done"
done

echo "== second runs with 5% changed, encrypted with reuse, against zip -r -6, $RUNS times"
for run in $(seq "$RUNS"); do
  rm -rf "$MUT" "$OUT/second" && cp -a "$CORPUS" "$MUT" && mkdir -p "$OUT/second"
  sleep 1   # files whose status changed just before the listing are not trusted for reuse
  "$PROG" --run "$SECOND_ID" >/dev/null
  change "$MUT" 20 "$run"
  sleep 1   # a new run stamp: the archive's name has whole seconds
  measure second "$PROG" --run "$SECOND_ID"
  [ "$run" = 1 ] && check "$OUT/second"
  rm -f "$WORK/zip.zip"
  measure zip2 sh -c "cd '$MUT' && zip -qr -6 '$WORK/zip.zip' ."
  echo "   run $run done"
done
rm -rf "$OUT" "$MUT" "$WORK/zip.zip" "$WORK/7zz.zip"

row() {   # row LABEL WHAT BASE-LABEL GOAL
  local w; w=$(median 1 "$WORK/$1.times")
  local r="-"; [ -n "$3" ] && r=$(printf '%.2fx' "$(echo "$w / $(median 1 "$WORK/$3.times")" | bc -l)")
  printf '| %s | %.2f | %.1f | %s | %s |\n' "$2" "$w" "$(echo "$(median 2 "$WORK/$1.times") / 1024" | bc -l)" "$r" "$4"
}
{
  echo
  echo "## Encrypted archives, AES-256 ($(date -u '+%Y-%m-%d %H:%M UTC'))"
  echo
  echo "\`bench/encryption.sh --runs $RUNS --size $SIZE --count $COUNT\`: tasks run headless with \`--run ID\`, medians"
  echo "of $RUNS runs, trees in the page cache; $(nproc) processors, load average $LOAD_BEFORE before the runs"
  echo "and $(cut -d' ' -f1-3 /proc/loadavg) after. Corpus: $(find "$CORPUS" -type f | wc -l) files,"
  echo "$(du -sb "$CORPUS" | cut -f1) bytes. Small files: $COUNT of 1-8 KiB."
  echo
  echo "| what | wall s | peak MiB | ratio | goal |"
  echo "|---|---|---|---|---|"
  row plain "corpus, first run, not encrypted" "" ""
  row enc "corpus, first run, encrypted" plain "<= 1.1x"
  row small7zz "small files, \`7zz a -tzip -mem=AES256 -mx=5\`" "" ""
  row small "small files, encrypted task" small7zz "<= 0.5x"
  row smallplain "small files, the same task not encrypted" small7zz ""
  row zip2 "changed corpus, \`zip -r -6\`" "" ""
  row second "changed corpus, second encrypted run (reuse)" zip2 "<= 0.1x"
} > "$WORK/encryption.md"
cat "$WORK/encryption.md"
cat "$WORK/encryption.md" >> "$REPO/bench/RESULTS.md"
