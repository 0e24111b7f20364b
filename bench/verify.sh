#!/usr/bin/env bash
# The cost of reading archives back, and the size of the archives against `zip -r -6`. Runs the
# archive writer of the compression task through the test helper tormelin_pomocnik_kompresji
# (TKompresja as the program runs it), in alternating runs; prints medians and ratios as
# Markdown tables.
#
#   bench/verify.sh --sizes [--count 100000] [--tiny]
#       archive bytes of the first run against `zip -r -6` of the same tree of small files
#       (bench/make-small-files; --tiny: files of 10-100 bytes).
#   bench/verify.sh --readback [--runs 5] [--size 256M]
#       first run of the make-corpus tree with the read-back before the final name and
#       without it (TORMELIN_BEZ_SPRAWDZANIA=1).
#   bench/verify.sh --second [--runs 5] [--size 256M]
#       second run with 1% of the files changed, read-back on, against `zip -r -6` of the
#       changed tree.
#   bench/verify.sh --check [--runs 5] [--size 256M]
#       the check `--verify` makes of the task's archive of the tree against `unzip -t` of it;
#       the archive's cached pages are dropped before each run of either.
#
# Environment: TORMELIN_BENCH_HELPER (the helper; default build/tests/tasks/archive/ beside this
# folder), TORMELIN_BENCH_DIR (work folder, default /tmp/tormelin-bench), TORMELIN_MAKE_CORPUS
# (the corpus maker, default ../shared/bench/make-corpus beside the repository).
set -euo pipefail

REPO=$(cd "$(dirname "$0")/.." && pwd)
HELPER=${TORMELIN_BENCH_HELPER:-$REPO/build/tests/tasks/archive/tormelin_pomocnik_kompresji}
WORK=${TORMELIN_BENCH_DIR:-/tmp/tormelin-bench}
MODE=""
RUNS=5
COUNT=100000
TINY=""
SIZE=256M
while [ $# -gt 0 ]; do
  case "$1" in
    --size) SIZE=$2; shift 2 ;;
    --sizes|--readback|--second|--check) MODE=${1#--}; shift ;;
    --runs) RUNS=$2; shift 2 ;;
    --count) COUNT=$2; shift 2 ;;
    --tiny) TINY=--tiny; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
done
[ -n "$MODE" ] || { echo "give --sizes, --readback, --second or --check" >&2; exit 2; }
[ -x "$HELPER" ] || { echo "no helper at $HELPER (build tormelin_pomocnik_kompresji)" >&2; exit 2; }
for tool in zip unzip /usr/bin/time python3; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 2; }
done
mkdir -p "$WORK"
. "$REPO/bench/common.sh"
rm -f "$WORK"/*.times

row() { printf '| %s | %.2f | %.1f |\n' "$2" "$(median 1 "$WORK/$1.times")" "$(echo "$(median 2 "$WORK/$1.times") / 1024" | bc -l)"; }
# Pages of a file out of the cache, so the next read comes from the disk.
drop() { python3 -c 'import os,sys; fd=os.open(sys.argv[1], os.O_RDONLY); os.fdatasync(fd); os.posix_fadvise(fd,0,0,os.POSIX_FADV_DONTNEED)' "$1"; }
LOAD_BEFORE=$(cut -d' ' -f1-3 /proc/loadavg)
header() {
  echo
  echo "$1, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average before: $LOAD_BEFORE, after: $(cut -d' ' -f1-3 /proc/loadavg)."
  echo
}
corpus() {
  local dir=$WORK/corpus-$SIZE
  if [ ! -f "$dir.done" ]; then
    rm -rf "$dir" && "${TORMELIN_MAKE_CORPUS:-$REPO/../shared/bench/make-corpus}" "$dir" --size "$SIZE" >/dev/null \
      && touch "$dir.done"
  fi
  echo "$dir"
}
small_tree() {
  local dir=$WORK/small-$COUNT$TINY
  if [ ! -f "$dir.done" ]; then
    rm -rf "$dir" && "$REPO/bench/make-small-files" "$dir" --count "$COUNT" $TINY && touch "$dir.done"
  fi
  echo "$dir"
}

case "$MODE" in
sizes)
  SRC=$(small_tree)
  OUT=$WORK/size-out
  rm -rf "$OUT" "$WORK/zip.zip" && mkdir -p "$OUT"
  # A listing long after the files were written: every file gets its reuse record.
  "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp 1)" >/dev/null
  archive=$(ls "$OUT"/bench-*.zip)
  (cd "$SRC" && zip -qr -6 "$WORK/zip.zip" .)
  unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
  task=$(stat -c %s "$archive"); zip=$(stat -c %s "$WORK/zip.zip")
  entries=$(unzip -Z1 "$archive" | wc -l)
  header "\`bench/verify.sh --sizes --count $COUNT${TINY:+ $TINY}\`"
  echo "| what | bytes |"
  echo "|---|---|"
  echo "| compression task, first run ($entries entries) | $task |"
  echo "| \`zip -r -6\` | $zip |"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| task / zip size | $(echo "scale=4; $task / $zip" | bc -l) | <= 1.0 |"
  rm -rf "$OUT" "$WORK/zip.zip"
  ;;
readback)
  SRC=$(corpus)
  OUT=$WORK/readback-out
  for run in $(seq "$RUNS"); do
    rm -rf "$OUT" && mkdir -p "$OUT"
    measure on "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp 1)"
    rm -rf "$OUT" && mkdir -p "$OUT"
    measure off env TORMELIN_BEZ_SPRAWDZANIA=1 "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp 1)"
    echo "   run $run done" >&2
  done
  rm -rf "$OUT"
  header "\`bench/verify.sh --readback --runs $RUNS --size $SIZE\` (first run of the make-corpus tree)"
  echo "| what | wall s | peak MiB |"
  echo "|---|---|---|"
  row on "compression task, read back before the final name"
  row off "compression task without the read-back"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| with / without read-back | $(ratio on off) | <= 1.15 |"
  ;;
second)
  SRC=$(corpus)
  MUT=$WORK/verify-mut
  OUT=$WORK/verify-out
  for run in $(seq "$RUNS"); do
    rm -rf "$MUT" "$OUT" && cp -a "$SRC" "$MUT" && mkdir -p "$OUT"
    sleep 2   # past the time stamps' step: files changed just before a listing get no record
    "$HELPER" 1 "$MUT" "$OUT" bench "$(stamp 1)" >/dev/null
    change "$MUT" 100 "$run"
    sleep 2
    measure second "$HELPER" 1 "$MUT" "$OUT" bench "$(stamp 2)"
    rm -f "$WORK/zip.zip"
    measure zip sh -c "cd '$MUT' && zip -qr -6 '$WORK/zip.zip' ."
    echo "   run $run done" >&2
  done
  archive=$(ls "$OUT"/bench-*.zip | sort | tail -1)
  unzip -tq "$archive" >/dev/null || { echo "unzip -t rejects $archive" >&2; exit 1; }
  rm -rf "$MUT" "$OUT" "$WORK/zip.zip"
  header "\`bench/verify.sh --second --runs $RUNS --size $SIZE\` (every 100th file changed, read-back on)"
  echo "| what | wall s | peak MiB |"
  echo "|---|---|---|"
  row second "compression task, second run"
  row zip "\`zip -r -6\` of the changed tree"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| second run / zip | $(ratio second zip) | <= 0.08 |"
  ;;
check)
  SRC=$(corpus)
  OUT=$WORK/check-out
  rm -rf "$OUT" && mkdir -p "$OUT"
  "$HELPER" 1 "$SRC" "$OUT" bench "$(stamp 1)" >/dev/null
  archive=$(ls "$OUT"/bench-*.zip)
  for run in $(seq "$RUNS"); do
    drop "$archive"
    measure verify "$HELPER" sprawdz "$archive"
    drop "$archive"
    measure unzip unzip -tq "$archive"
    echo "   run $run done" >&2
  done
  bytes=$(stat -c %s "$archive")
  rm -rf "$OUT"
  header "\`bench/verify.sh --check --runs $RUNS --size $SIZE\` (archive of $bytes bytes, read from the disk)"
  echo "| what | wall s | peak MiB |"
  echo "|---|---|---|"
  row verify "the check of \`--verify\`"
  row unzip "\`unzip -t\`"
  echo
  echo "| ratio | value | goal |"
  echo "|---|---|---|"
  echo "| unzip -t / check | $(ratio unzip verify) | >= 2 |"
  ;;
esac
