# The front door: make run, make test, make bench.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
MAKEFLAGS += --no-print-directory

.PHONY: all deps build build-asan test bench fuzz run screenshots package windows clean

all: build

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

# ptzport.dll, cross-built with mingw-w64, and its tests under wine.
windows: deps
	@cmake --preset windows >/dev/null
	@cmake --build --preset windows -j $(JOBS)
	@scripts/windows-tests

test: build build-asan package windows
	ctest --preset default
	ctest --preset asan
	@scripts/check-package

bench: build
	@build/default/bench/domedesk-bench

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_SECONDS)

screenshots: build
	build/default/tools/screenshots/screenshots docs

package: deps
	@cmake --preset package >/dev/null
	@cmake --build --preset package -j $(JOBS) >build/package/build.log 2>&1 || { cat build/package/build.log; exit 1; }
	@cd build/package && cpack -G DEB >/dev/null && ls "$$PWD"/domedesk_*.deb

# Quiet when nothing needs building: the build's output shows only when it
# fails. Only the two programs it runs are built, not the tests.
run: deps
	@[ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS) --target domedesk ptzmon >build/default/build.log 2>&1 || { cat build/default/build.log; exit 1; }
	@scripts/run-panel

clean:
	rm -rf build
