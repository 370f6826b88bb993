#!/usr/bin/env bash
# Builds the Windows program the way a Windows developer does (third-party code as installed packages,
# ZANFORA_THIRD_PARTY_FROM=system; the WebView2 SDK downloaded from NuGet without dotnet), but cross-built
# from Debian, and runs its tests under wine (`make windows-system`, not part of `make test`):
#   1. Brotli, libwebp, simdjson and GoogleTest from the same Debian sources as `make windows`, built
#      with mingw and installed by their own install rules into a prefix, nlohmann-json's headers and CMake package
#      beside them: the layout of MSYS2's packages (static libraries under the plain names);
#   2. the Windows build configured against that prefix alone (PKG_CONFIG_LIBDIR, CMAKE_FIND_ROOT_PATH),
#      with dotnet hidden from PATH;
#   3. its tests (scripts/test-windows.sh). Arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
rel=${ZANFORA_WIN_SYSTEM_DIR:-build-win-system}  # inside the worktree, as scripts/test-windows.sh wants it
build=$root/$rel
jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
prefix=$build/prefix
mkdir -p "$build"

nettle=nettle=3.8.1-2  # Debian 12's, for the packer's own check below (MSYS2 has a package of it)
pin() { sed -n "s/^ *set($1 \"\(.*\)\")$/\1/p" cmake/third_party.cmake; }
brotli=$(pin ZANFORA_BROTLI_SOURCE) webp=$(pin ZANFORA_WEBP_SOURCE) simdjson=$(pin ZANFORA_SIMDJSON_SOURCE)
upstream() { local v=${1#*=}; echo "${1%%=*}-${v%%-*}"; }  # brotli=1.0.9-2 -> brotli-1.0.9
# The sources `make windows` fetched, or the same fetched here.
fetched() {
  [[ -f $1/$(upstream "$brotli")/CMakeLists.txt && -f $1/$(upstream "$webp")/CMakeLists.txt &&
     -f $1/$(upstream "$simdjson")/CMakeLists.txt ]]
}
src=$root/build-win/third_party/debian/src
if ! fetched "$src"; then
  src=$build/debian/src
  fetched "$src" || sh cmake/fetch-debian-source.sh "$build/debian" "$brotli" "$webp" "$simdjson"
fi
brotli_dir=$src/$(upstream "$brotli") webp_dir=$src/$(upstream "$webp") simdjson_dir=$src/$(upstream "$simdjson")
nettle_dir=$build/debian/src/$(upstream "$nettle")
[[ -f $nettle_dir/configure ]] || sh cmake/fetch-debian-source.sh "$build/debian" "$nettle"

# Each package with its own build and install rules; quiet unless it fails.
install_package() {
  local name=$1 source=$2; shift 2
  local log=$build/deps/$name.log
  mkdir -p "$build/deps"
  if ! { cmake -S "$source" -B "$build/deps/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
         cmake --build "$build/deps/$name" -j "$jobs" && cmake --install "$build/deps/$name"; } >"$log" 2>&1; then
    tail -30 "$log" >&2
    echo "check-windows-system: $name failed (log: $log)" >&2
    exit 1
  fi
}
if [[ ! -f $prefix/.installed ]]; then
  rm -rf "$prefix" "$build/deps"
  install_package brotli "$brotli_dir" -DBROTLI_DISABLE_TESTS=ON
  # Brotli 1.0.9 installs its static libraries as lib*-static.a beside the DLLs; a package for
  # static linking (MSYS2's) has them under the names its .pc files give.
  for lib in brotlicommon brotlidec brotlienc; do
    mv "$prefix/lib/lib$lib-static.a" "$prefix/lib/lib$lib.a"
    rm -f "$prefix/lib/lib$lib.dll.a" "$prefix/bin/lib$lib.dll"
  done
  install_package libwebp "$webp_dir" -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF
  install_package simdjson "$simdjson_dir" -DSIMDJSON_DEVELOPER_MODE=OFF -DBUILD_SHARED_LIBS=OFF
  install_package googletest /usr/src/googletest -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_force_shared_crt=ON
  # Nettle builds with autotools; the C code only (its assembly needs m4), the hashes only (no GMP).
  mkdir -p "$build/deps/nettle"
  if ! (cd "$build/deps/nettle" &&
        "$nettle_dir/configure" --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix --prefix="$prefix" \
          --disable-shared --disable-assembler --disable-public-key --disable-documentation --disable-openssl &&
        make -j "$jobs" libnettle.a &&
        make install-headers install-static install-pkgconfig AUTOHEADER=true AUTOCONF=true) \
       >"$build/deps/nettle.log" 2>&1; then
    tail -30 "$build/deps/nettle.log" >&2
    echo "check-windows-system: nettle failed (log: $build/deps/nettle.log)" >&2
    exit 1
  fi
  # Header-only: Debian's headers and CMake package, which finds its headers relative to itself.
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  # Each package's licence where MSYS2's packages put theirs.
  install -Dm644 "$brotli_dir/LICENSE" "$prefix/share/licenses/brotli/LICENSE"
  install -Dm644 -t "$prefix/share/licenses/libwebp" "$webp_dir/COPYING" "$webp_dir/PATENTS"
  install -Dm644 "$simdjson_dir/LICENSE" "$prefix/share/licenses/simdjson/LICENSE"
  install -Dm644 /usr/share/doc/nlohmann-json3-dev/copyright "$prefix/share/licenses/nlohmann-json/LICENSE.MIT"
  touch "$prefix/.installed"
fi

# The packer runs on this machine, as in `make windows`.
cmake -S . -B "$build/native" -DCMAKE_BUILD_TYPE=Release -DZANFORA_CORE_ONLY=ON >/dev/null
cmake --build "$build/native" --target zanfora_pack_assets -j "$jobs" >/dev/null

# This PATH without dotnet: every other program of /usr/bin through a folder of links.
nodotnet=$build/path-without-dotnet
if [[ ! -d $nodotnet ]]; then
  mkdir -p "$nodotnet.tmp"
  for f in /usr/bin/*; do [[ ${f##*/} == dotnet ]] || ln -s "$f" "$nodotnet.tmp/"; done
  mv "$nodotnet.tmp" "$nodotnet"
fi
path=$nodotnet:/usr/local/bin
if PATH=$path command -v dotnet >/dev/null; then
  echo "check-windows-system: dotnet is still on the PATH" >&2
  exit 1
fi

win=$build/win
# The brotli cache is named by content: reuse `make windows`' one when it is there.
if [[ -d build-win/tools/packed/brotli-cache && ! -d $win/tools/packed/brotli-cache ]]; then
  mkdir -p "$win/tools/packed"
  cp -r build-win/tools/packed/brotli-cache "$win/tools/packed/"
fi
env PATH="$path" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
  cmake -S . -B "$win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZANFORA_THIRD_PARTY_FROM=system -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DZANFORA_PACKER="$build/native/tools/zanfora_pack_assets"
env PATH="$path" cmake --build "$win" -j "$jobs"

# The packer as the build on Windows makes it (in the tree, for Windows), run under wine on the same page:
# the same blob, the same cache names (named by SHA-256) and the same index but for the blob's path.
check=$build/packer-check
rm -rf "$check" && mkdir -p "$check/out"
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -static -Isrc/lib -I"$prefix/include" \
  tools/pack_assets.cpp src/lib/core/text/base64.cpp -L"$prefix/lib" -lbrotlienc -lbrotlicommon -lnettle \
  -o "$check/zanfora_pack_assets.exe"
cp -r "$win/tools/packed/brotli-cache" "$check/out/"
WINEPREFIX=$check/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d;winemenubuilder.exe=d" \
  wine "$check/zanfora_pack_assets.exe" "Z:$root/dist" "Z:$check/out/assets.br.bin" "Z:$check/out/packed_index.cpp" \
  2>/dev/null
WINEPREFIX=$check/wineprefix wineserver -k 2>/dev/null || true
cmp "$check/out/assets.br.bin" "$win/tools/packed/assets.br.bin"
diff <(ls "$check/out/brotli-cache") <(ls "$win/tools/packed/brotli-cache")
diff <(grep -v '^    ".incbin' "$check/out/packed_index.cpp") <(grep -v '^    ".incbin' "$win/tools/packed/packed_index.cpp")
echo "check-windows-system: the packer built for Windows packs the same bytes under wine"

ZANFORA_WIN_BUILD_DIR=$rel/win bash scripts/test-windows.sh "$@"
