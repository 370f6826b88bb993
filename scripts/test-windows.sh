#!/usr/bin/env bash
# Runs the Windows build's tests (build-win/, `make windows`) under wine: a
# private Xvfb for the windows and dialogs wine draws, the build's own prefix
# (made on first use), one wineserver kept for the whole run. Arguments go
# to ctest (e.g. -R WebViewDouble).
set -uo pipefail
cd "$(dirname "$0")/.."
build=${ZANFORA_WIN_BUILD_DIR:-build-win}
# A program that crashes ends, instead of waiting in wine's debugger; no menu entries or file
# associations are made for the desktop. The prefix links its Desktop, Documents and Downloads to
# HOME: a home of its own keeps the tests' files (and the installer's) inside the build folder.
export HOME=$PWD/$build/wine-home
mkdir -p "$HOME"
export WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 display <&"$fd" || { echo "test-windows: Xvfb did not start" >&2; exit 1; }
exec {fd}<&-  # nothing started below may hold the pipe open
export DISPLAY=:$display
cleanup() {
  wineserver -k 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
}
trap cleanup EXIT

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "test-windows: making the wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
wineserver -p >/dev/null 2>&1 </dev/null
# The first program of a session starts wine's services, which keep the output it was given open for as
# long as the server lives: a test's output would then never end. Give them nothing worth holding.
wine cmd /c exit >/dev/null 2>&1 </dev/null
# The installer's test installs the package CPack makes.
(cd "$build" && cpack >/dev/null) || { echo "test-windows: cpack failed" >&2; exit 1; }
ctest --test-dir "$build" --output-on-failure -j "${ZANFORA_WIN_TEST_JOBS:-2}" "$@"
