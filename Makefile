# The two set-up commands: `make run` (build and start the editor) and
# `make test` (build and run every test). `make build` only builds.
JOBS ?= $(shell nproc)
# Where `make install` puts the program, its desktop entry and icons (DESTDIR is honoured too).
PREFIX ?= /usr/local

.PHONY: build run test bench setup web host checked fuzz clean package install windows windows-setup windows-package windows-test windows-system

setup:
	@bash scripts/setup.sh

web: setup
	node web/build.mjs

host: web
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build: host

# The core and its unit tests under ASan and UBSan, and the fuzz targets (clang): build-asan.
checked: web
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DZANFORA_SANITIZE=ON -DZANFORA_FUZZ=ON -DZANFORA_CORE_ONLY=ON >/dev/null
	cmake --build build-asan -j $(JOBS)

# The Windows build in build-win/: the core, its unit tests and the win32 backend cross-built with
# Debian's mingw-w64 (cmake/mingw-w64-x86_64.cmake), the third-party sources fetched into build-win/,
# the packer built for this machine in build-win/native/. `make windows-test` runs its tests under wine
# (scripts/test-windows.sh, also part of `make test`).
windows-setup:
	@bash scripts/setup.sh scripts/packages-windows.txt

windows: windows-setup web
	cmake -S . -B build-win/native -DCMAKE_BUILD_TYPE=Release -DZANFORA_CORE_ONLY=ON >/dev/null
	cmake --build build-win/native --target zanfora_pack_assets -j $(JOBS)
	cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZANFORA_PACKER="$(CURDIR)/build-win/native/tools/zanfora_pack_assets" >/dev/null
	cmake --build build-win -j $(JOBS)

# The Windows package: build-win/zanfora-<version>-win64.zip and the NSIS installer beside it.
windows-package: windows
	cd build-win && cpack

windows-test: windows
	bash scripts/test-windows.sh

# The build of a Windows developer (third-party code as installed packages, the WebView2 SDK downloaded
# without dotnet), proven by a cross build against a mingw prefix in build-win-system/, its tests under
# wine (scripts/check-windows-system.sh; not part of `make test`).
windows-system: windows
	JOBS=$(JOBS) bash scripts/check-windows-system.sh

# Each fuzz target for FUZZ_SECONDS on its own corpus (kept in build-asan/corpus/, seeded from fuzz/corpus/);
# a crashing input is written to build-asan/crash-*.
FUZZ_SECONDS ?= 300
fuzz: checked
	@for t in serve bridge; do \
	  mkdir -p build-asan/corpus/$$t && cp -n fuzz/corpus/$$t/* build-asan/corpus/$$t/ && \
	  ./build-asan/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -artifact_prefix=build-asan/ -fork=$(JOBS) \
	    build-asan/corpus/$$t || exit 1; \
	done

run: build
	./build/zanfora

test: build checked windows
	bash scripts/test.sh

bench: build
	bash bench/run.sh

# Mutation testing (not part of `make test`): StrykerJS over the page logic (web/src/model/ and
# web/src/render/ against `node --test web/test/`), then every planted fault of
# tools/mutation/faults.mjs against the suite that must notice it.
mutation: setup
	npx stryker run
	node tools/mutation/plant-faults.mjs

# The Debian package build/zanfora_<version>_<arch>.deb (install it with `sudo apt install ./build/...deb`).
package: build
	cd build && cpack

install: build
	cmake --install build --prefix "$(PREFIX)" --strip

clean:
	rm -rf build build-asan build-win build-win-system dist
