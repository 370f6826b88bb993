#!/bin/sh
# Stands in for the browser and the mail program of wine's winebrowser in the
# tests: notes each address it is handed, beside itself.
printf '%s\n' "$@" >> "$(dirname "$0")/opened-urls.txt"
