#!/usr/bin/env bash
# Configures and builds into ./build (Ninja, two jobs). With CI=true warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DTORMELIN_WERROR="$werror"
cmake --build build -j2
