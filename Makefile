# Skyhull: the two commands a fresh machine needs are `make run` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= dev
BUILD := build/$(PRESET)

.PHONY: deps configure build run test test-asan fuzz bench clean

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

# Every fuzzer for FUZZ_SECONDS each, from the corpus in fuzz/corpus (built in the asan build).
FUZZ_SECONDS ?= 60
fuzz:
	@$(MAKE) --no-print-directory configure PRESET=asan
	@cmake --build build/asan -j $(JOBS) --target fuzzers
	@scripts/run-fuzzers build/asan/fuzz $(FUZZ_SECONDS)

bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build build/release -j $(JOBS) --target skyhull_bench
	@build/release/bench/skyhull_bench --benchmark_counters_tabular=true

clean:
	@rm -rf build
