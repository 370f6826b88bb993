# The two set-up commands: `make run` (build and start the editor) and
# `make test` (build and run every test). `make build` only builds.
JOBS ?= $(shell nproc)
# Where `make install` puts the program, its desktop entry and icons (DESTDIR is honoured too).
PREFIX ?= /usr/local

.PHONY: build run test bench setup web host checked fuzz clean package install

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

test: build checked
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
	rm -rf build build-asan dist
