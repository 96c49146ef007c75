# The two everyday commands: `make run` plays the game in a window (headless without a display), `make test` runs every test.
JOBS ?= $(shell nproc)
SNIPER_ARGS ?= play

.PHONY: deps run test bench release dev tsan fuzz-build fuzz format clean
# The readers' fuzz targets need clang++ with libFuzzer; without it `make test` leaves them out.
HAVE_FUZZER = printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
	| clang++ -x c++ -fsanitize=fuzzer -o "$${TMPDIR:-/tmp}/sniper-fuzzer-probe" - >/dev/null 2>&1
FUZZ_SECONDS ?= 300

deps:
	@scripts/install-deps.sh

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target sniper

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

tsan: deps
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target tsan_tests

run: release
	build/release/app/sniper $(SNIPER_ARGS)

fuzz-build: deps
	@if $(HAVE_FUZZER); then cmake --preset fuzz >/dev/null && \
		cmake --build --preset fuzz -j $(JOBS) --target fuzz_targets; fi

test: dev tsan fuzz-build
	@cd build/dev && ctest --output-on-failure -j $(JOBS)
	@cd build/tsan && ctest --output-on-failure -j $(JOBS)
	@if $(HAVE_FUZZER); then cd build/fuzz && ctest --output-on-failure -j $(JOBS); fi

# Each fuzz target for FUZZ_SECONDS (300 by default); crashes stay in build/fuzz/fuzz-work/.
fuzz: fuzz-build
	@$(HAVE_FUZZER) || { echo "make fuzz needs clang++ with libFuzzer"; exit 1; }
	@cd build/fuzz && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j $(JOBS)

bench: release
	@cmake --build --preset release -j $(JOBS) --target sniper_bench
	build/release/bench/sniper_bench

format:
	@find src app tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
