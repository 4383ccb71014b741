# Thin front end to the CMake presets; see README.md.
.PHONY: all run test bench fuzz clean

all:
	cmake --preset release
	cmake --build --preset release
	ln -sf build/release/compile_commands.json compile_commands.json

run: all
	./build/release/unionfind

test:
	cmake --preset test
	cmake --build --preset test
	ctest --preset test

bench:
	cmake --preset bench
	cmake --build --preset bench
	./bench/run.py build/bench

FUZZ_SECONDS ?= 60
fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz
	./fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
