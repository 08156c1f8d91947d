# The front door: make run, make test, make bench.
JOBS ?= $(shell nproc)
MAKEFLAGS += --no-print-directory

.PHONY: all deps build build-asan test bench run screenshots clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test: build build-asan
	ctest --preset default
	ctest --preset asan

bench: build
	@build/default/bench/domedesk-bench

screenshots: build
	build/default/tools/screenshots docs

run: build
	@scripts/run-panel

clean:
	rm -rf build
