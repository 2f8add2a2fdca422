#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# The tests build in a folder of their own, in the configuration the run
# command builds (Release, -O2), so that what they test is what an office runs
# and a warning that only -O2 shows stops them; the program's
# Release build in build/ that scripts/run.sh installs stays as it is.
#
# Environment: BUILD_DIR (default build-tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build-tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build"
jobs=$(( $(nproc) * 2 ))
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
