#!/usr/bin/env bash
# Builds the compression pipeline's test on its own under ThreadSanitizer and runs it a few
# times: the workers, the writer and the budget share one lock and two condition variables.
# Usage: tests/tasks/archive/tsan.sh [work folder] [repeats=20]
set -euo pipefail
work=${1:-$(mktemp -d)}
repeats=${2:-20}
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../../src" && pwd)
${CXX:-c++} -std=c++17 -g -O1 -fPIC -fsanitize=thread -I"$src" $(pkg-config --cflags Qt6Core) \
  "$here/PotokKompresjiTest.cpp" "$src/tasks/archive/PotokKompresji.cpp" "$src/tasks/archive/StrumienDeflate.cpp" \
  "$src/platform/BladSystemu.cpp" "$src/platform/Procesory.cpp" -lgtest -lgtest_main -ldeflate -lz $(pkg-config --libs Qt6Core) -pthread \
  -o "$work/potok_kompresji_tsan"
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" "$work/potok_kompresji_tsan" --gtest_repeat="$repeats" --gtest_brief=1
