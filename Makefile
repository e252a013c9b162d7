# Skyhull: the two commands a fresh machine needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: deps configure build run run-server test test-asan bench bench-server clean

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

bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull_bench
	@build/release/bench/skyhull_bench --benchmark_counters_tabular=true

# The data server under load, with redis-benchmark on the same Redis as the baseline.
bench-server:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull-server skyhull-server-load
	@scripts/bench-server build/release

clean:
	@rm -rf build
