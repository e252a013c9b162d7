# Skyhull: the two commands a fresh machine needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: deps configure build run run-server test test-asan fuzz release-pgo bench bench-server install clean web serve-web test-browser bench-web

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A window where a display exists, otherwise one headless match with its result.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/skyhull; else $(BUILD)/skyhull --headless; fi

# The data server on loopback with a private Redis (data under build/run-server); Ctrl-C stops both.
run-server: configure
	@cmake --build $(BUILD) -j $(JOBS) --target skyhull-server
	@scripts/run-server $(BUILD)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Every fuzzer for FUZZ_SECONDS each, from the corpus in fuzz/corpus (built in the asan build).
FUZZ_SECONDS ?= 60
fuzz:
	@$(MAKE) --no-print-directory configure PRESET=asan
	@cmake --build build/asan -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers build/asan/fuzz $(FUZZ_SECONDS)

# The release build with the profile of a few headless matches (cmake/Pgo.cmake): the benches
# and the installed game are built this way.
release-pgo: deps
	@JOBS=$(JOBS) scripts/pgo-train
	@cmake --preset release -DSKYHULL_PGO_USE=$(CURDIR)/build/pgo-profile >/dev/null

bench: release-pgo
	@cmake --build build/release -j $(JOBS) --target skyhull_bench
	@SKYHULL_DATA=$(CURDIR)/data build/release/bench/skyhull_bench --benchmark_counters_tabular=true

# The game as a desktop application (release build): binary, data, desktop entry, icon and
# AppStream metadata under $(PREFIX); DESTDIR works as usual for packaging.
PREFIX ?= /usr/local
install: release-pgo
	@cmake --build build/release -j $(JOBS) --target skyhull
	@cmake --install build/release --prefix $(PREFIX)

# The browser build (Debian's emscripten, nothing downloaded) into build/web: page, script,
# WebAssembly module and packed data. `make serve-web` serves it on loopback (PORT=8080 by
# default; BIND=0.0.0.0 to reach it from a phone on the same network).
web: deps
	@emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DSKYHULL_BENCH=OFF -DSKYHULL_WEB_SITE=$(CURDIR)/build/web >/dev/null
	@cmake --build build/wasm -j $(JOBS) --target skyhull skyhull_web_tests

serve-web: web
	@scripts/serve-web $(if $(PORT),--port $(PORT)) $(if $(BIND),--bind $(BIND)) $(if $(SERVER),--server $(SERVER))

# The browser test alone (it also runs in `make test` once build/web exists).
test-browser: web
	@tests/web/browser_test.py

# The match's fixed step at full fleets, WebAssembly under Node against the native build.
bench-web: web
	@cmake --build build/wasm -j $(JOBS) --target skyhull_match_bench
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull_bench
	@scripts/bench-web

# The data server under load, with redis-benchmark on the same Redis as the baseline.
bench-server:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull-server skyhull-server-load
	@scripts/bench-server build/release

clean:
	@rm -rf build
