# The two everyday commands: `make run` runs the game headless, `make test` runs every test.
JOBS ?= $(shell nproc)
SNIPER_ARGS ?= play

.PHONY: deps run test bench release dev tsan format clean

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

test: dev tsan
	@cd build/dev && ctest --output-on-failure -j $(JOBS)
	@cd build/tsan && ctest --output-on-failure -j $(JOBS)

bench: release
	@cmake --build --preset release -j $(JOBS) --target sniper_bench
	build/release/bench/sniper_bench

format:
	@find src app tests bench fuzz -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
