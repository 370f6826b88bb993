# The two set-up commands: `make run` (build and start the editor) and
# `make test` (build and run every test). `make build` only builds.
JOBS ?= $(shell nproc)

.PHONY: build run test bench setup web host clean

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

clean:
	rm -rf build dist
