#!/usr/bin/env bash
# Every benchmark in bench/, side by side in one run: writes bench/results/latest.json and prints
# one table. Not part of the tests. Options go to bench/run.mjs (--smoke for a quick check run).
# BUILD_DIR / DIST_DIR choose the host build and the page folder (default build/ and dist/).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
dist=${DIST_DIR:-dist}
[[ -f "$dist/index.html" ]] || node web/build.mjs --out "$dist"
# Configured again every time: a build folder made before bench/CMakeLists.txt existed lacks its targets.
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target zanfora zanfora-automation zanfora_serving_bench zanfora_bare_window >/dev/null
node bench/run.mjs --build "$build" --dist "$dist" "$@"
node bench/jpeg_export.mjs --build "$build" --dist "$dist"
node bench/direct.mjs --build "$build" --dist "$dist"
node bench/images.mjs --build "$build" --dist "$dist"
