#!/usr/bin/env bash
# Builds the answer-grammar and history-search fuzz targets with clang's libFuzzer (address
# and undefined-behaviour sanitizers) and runs them. Usage: tests/update/fuzz.sh [seconds=60] [work folder]
set -euo pipefail
seconds=${1:-60}
work=${2:-$(mktemp -d)}
mkdir -p "$work"
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../src" && pwd)
clang=$(command -v clang++-14 || command -v clang++)
"$clang" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -I"$src" \
  $(pkg-config --cflags Qt6Core) \
  "$here/FuzzOdpowiedz.cpp" "$src/update/OdpowiedzSerwera.cpp" \
  $(pkg-config --libs Qt6Core) -o "$work/fuzz_odpowiedz"
mkdir -p "$work/corpus"
printf '%%VER:1.0\r\n#N:1.0#https://x/y' > "$work/corpus/n"
printf '#NV:https://x/s#a$b#T\n#NW:https://x;800;600;;false' > "$work/corpus/nv"
"$work/fuzz_odpowiedz" -max_total_time="$seconds" -max_len=4096 "$work/corpus"

# The history search: typed text to the bound search condition.
"$clang" -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -I"$src" \
  $(pkg-config --cflags Qt6Core) \
  "$here/../reports/FuzzSzukanie.cpp" "$src/reports/SzukanieHistorii.cpp" \
  $(pkg-config --libs Qt6Core) -o "$work/fuzz_szukanie"
mkdir -p "$work/corpus_szukanie"
printf 'DU\xc5\xbbE  50%%_a\\b' > "$work/corpus_szukanie/s"
"$work/fuzz_szukanie" -max_total_time="$seconds" -max_len=1024 "$work/corpus_szukanie"
