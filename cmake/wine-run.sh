#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGS...]: a cross-built program under wine in
# the build's own prefix (the test emulator of build-win/). The wineserver of
# that prefix is best started once beforehand (scripts/test-windows.sh does),
# or each start pays for a new one.
#
# Now and then wine ends a process before any of its code has run: a non-zero
# status, not a byte written, about 10 ms after the start (seen a few times in
# thousands of test starts, in a host test and in a resource test alike; the fastest
# real run takes 100 ms). The programs run here are GoogleTest programs, which
# always write before they can fail, so an end like that is no verdict of the
# test: the program is started again, at most twice, and the retry is said on
# standard error. A program that wrote anything keeps its status. Its output is
# handed on once it has ended, standard output and standard error apart.
prefix=$1; shift
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} \
  WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d}"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  wine "$@" >"$out" 2>"$err"
  status=$?
  if [[ $status -eq 0 || -s $out || -s $err ]]; then break; fi
  if [[ $attempt -lt 3 ]]; then
    echo "wine-run: $1 ended with status $status before writing anything; starting it again" >&2
  fi
done
cat "$out"
cat "$err" >&2
exit "$status"
