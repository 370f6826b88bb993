#!/usr/bin/env bash
# Process start to the page's first script, median of several runs.
set -euo pipefail
cd "$(dirname "$0")/.."
exec node bench/startup.mjs "${1:-7}"
