# The two set-up commands: `make run` (build and start the editor) and
# `make test` (build and run every test). `make build` only builds.
JOBS ?= $(shell nproc)
# Where `make install` puts the program, its desktop entry and icons (DESTDIR is honoured too).
PREFIX ?= /usr/local

.PHONY: build run test bench setup web host clean package install

setup:
	@bash scripts/setup.sh

web: setup
	node web/build.mjs

host: web
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

build: host

run: build
	./build/zanfora

test: build
	bash scripts/test.sh

bench: build
	bash bench/run.sh

# The Debian package build/zanfora_<version>_<arch>.deb (install it with `sudo apt install ./build/...deb`).
package: build
	cd build && cpack

install: build
	cmake --install build --prefix "$(PREFIX)" --strip

clean:
	rm -rf build dist
