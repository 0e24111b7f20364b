#!/usr/bin/env bash
# Fresh Debian 12 machine: install what is missing, build, start the program (arguments are passed on).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
tools/build.sh
exec build/src/app/RurozedeDudevo "$@"
