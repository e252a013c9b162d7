# Skyhull: the two commands a fresh machine needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: deps configure build run test test-asan bench install clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# A window where a display exists, otherwise one headless match with its result.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/skyhull; else $(BUILD)/skyhull --headless; fi

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 300

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull_bench
	@SKYHULL_DATA=$(CURDIR)/data build/release/bench/skyhull_bench --benchmark_counters_tabular=true

# The game as a desktop application (release build): binary, data, desktop entry, icon and
# AppStream metadata under $(PREFIX); DESTDIR works as usual for packaging.
PREFIX ?= /usr/local
install:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull
	@cmake --install build/release --prefix $(PREFIX)

clean:
	@rm -rf build
