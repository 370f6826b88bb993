#!/usr/bin/env bash
# Runs every test suite, each even when an earlier one failed, and fails at
# the end if any did.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=()

run() {
  local name=$1; shift
  echo "=== $name"
  if "$@"; then echo "=== $name: passed"; else echo "=== $name: FAILED"; failed+=("$name"); fi
}

run "host unit tests (ctest)" ctest --test-dir build --output-on-failure -j "$(nproc)"
# The same unit tests under ASan and UBSan, and a bounded run of each fuzz target (make checked).
run "host unit tests, ASan + UBSan, bounded fuzzing (ctest)" ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
run "page logic (node --test)" node --test web/test/
run "page in Chromium (playwright)" npx playwright test
run "real program (WebKitWebDriver)" node --test --test-concurrency=1 tests/app/
# The composed preview against the straightforward composition (bench/page/straight.js) on the
# default project, the 24 presets and the 200 + 10 layer story, in both engines, and against the floor (bench/page/floor.mjs, meshes kept and meshes rebuilt at every
# draw): identical to the level.
run "composition vs straightforward (Chromium)" node bench/pixel_compare.mjs
run "composition vs straightforward (WebKitGTK)" node bench/pixel_compare.mjs --engine webkitgtk
# The Windows build (make windows) under wine: the core's unit tests, the Win32 pieces, the WebView2
# glue against the test double of the runtime, the installer.
run "Windows build under wine (ctest)" bash scripts/test-windows.sh
# As root: the Debian package installed with apt-get, started from its menu entry, then purged.
run "Debian package (cpack, lintian, apt-get)" node --test tests/package/

if ((${#failed[@]})); then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "all test suites passed"
