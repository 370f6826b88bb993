#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGS...]: a cross-built program under wine in
# the build's own prefix (the test emulator of build-win/). The wineserver of
# that prefix is best started once beforehand (scripts/test-windows.sh does),
# or each start pays for a new one.
prefix=$1; shift
WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d}" \
  exec wine "$@"
