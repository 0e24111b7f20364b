#!/usr/bin/env bash
# Task list reload benchmark: builds bench_list_reload and runs it with 10,000 tasks.
# Usage: bench/list_reload.sh [build folder] [tasks] [runs]
set -euo pipefail
build=${1:-build}
cmake --build "$build" --target bench_list_reload
"$build/bench/bench_list_reload" "${2:-10000}" "${3:-15}"
