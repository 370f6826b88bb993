#!/bin/sh
# fetch-debian-source.sh DIR PACKAGE=VERSION...
# Debian source packages, unpacked with Debian's patches applied, into DIR/src.
# apt runs with a configuration of DIR's own: the machine's Debian sources as
# deb-src entries, its lists and cache in DIR; the machine's apt state is left
# as it is. The security suite is left out: it serves the newer revisions only,
# and not every file of them. The machine's installed packages play no part
# (apt would otherwise look for the source of their versions).
set -eu
dir=$1; shift
mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/src"
sources=$dir/sources/debian-src.sources
: > "$sources.tmp"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  # deb822 stanzas, separated by blank lines: keep the Debian ones, minus security.
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /Types:[^\n]*deb/ && /debian-archive-keyring/ && !/security/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
    "$f" >> "$sources.tmp"
done
if [ -f /etc/apt/sources.list ]; then
  grep -v security /etc/apt/sources.list | sed -n 's/^deb \(.*\)$/deb-src \1/p' > "$dir/sources/debian-src.list"
fi
mv "$sources.tmp" "$sources"
opts="-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$dir/sources -o Dir::State::Lists=$dir/lists
      -o Dir::Cache=$dir/cache -o Dir::State::status=/dev/null -o Debug::NoLocking=1 -o APT::Sandbox::User=root -qq"
# shellcheck disable=SC2086
apt-get $opts update
cd "$dir/src"
# shellcheck disable=SC2086
apt-get $opts source "$@"
