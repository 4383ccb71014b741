# SPDX-License-Identifier: MIT
# Front end to the CMake presets; see README.md (make help lists the targets).
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
.PHONY: all run test bench bench-quick fuzz web package install help clean

# Configures a preset when it is new or the presets have changed since
# (otherwise builds re-run CMake themselves when a CMakeLists.txt changes),
# showing its output only if it fails.
configure = @{ test -f build/$(1)/build.ninja && \
	test build/$(1)/CMakeCache.txt -nt CMakePresets.json; } || { \
	echo "Configuring build/$(1)"; mkdir -p build; \
	cmake --preset $(1) > build/$(1)-configure.log 2>&1 || \
	{ cat build/$(1)-configure.log; exit 1; }; }
# Builds a preset, saying nothing when everything is up to date; at a
# terminal Ninja shows its progress on one line, elsewhere one line a step.
build = @ninja -C build/$(1) -n 2>/dev/null | grep -q '^ninja: no work to do\.$$' || \
	NINJA_STATUS="[%f/%t] " cmake --build --preset $(1)

all:
	$(call configure,release)
	$(call build,release)
	@ln -sf build/release/compile_commands.json compile_commands.json

run: all
	@./build/release/unionfind

# Emscripten's tools run on node, and Debian's need its own node modules
# (node-acorn) even when the node on the PATH comes from elsewhere.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs
have_emscripten := $(shell command -v em++ >/dev/null && test -d /usr/share/nodejs/acorn && echo yes)

test: all $(if $(have_emscripten),web)
	$(call configure,test)
	$(call build,test)
	ctest --preset test -j "$$(nproc)"

# The web edition: build/web/unionfind.html, one page with everything in it.
web:
	@command -v em++ >/dev/null && test -d /usr/share/nodejs/acorn || { \
	  echo "make web needs Emscripten: install the Debian packages emscripten and node-acorn" >&2; exit 1; }
	$(call configure,web)
	$(call build,web)

bench:
	$(call configure,bench) >&2
	$(call build,bench) >&2
	@./bench/run.py build/bench $(BENCH_FLAGS)

bench-quick: BENCH_FLAGS = --quick
bench-quick: bench

FUZZ_SECONDS ?= 60
fuzz:
	$(call configure,fuzz)
	$(call build,fuzz)
	@./fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

package: all $(if $(have_emscripten),web)
	@cd build/release && cpack -G DEB -B ../package > ../package.log 2>&1 || { cat ../package.log; exit 1; }
	@ls build/package/*.deb

# Installs what cmake --install does: PREFIX (default /usr/local), staged
# under DESTDIR when that is set.
PREFIX ?= /usr/local
install: all
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

clean:
	rm -rf build compile_commands.json

help:
	@echo "make            build the programs (build/release)"
	@echo "make run        build them and start the dialogue"
	@echo "make test       build with sanitizers and run every test (ctest)"
	@echo "make web        build the web edition: build/web/unionfind.html"
	@echo "make bench      run the benchmarks (make bench-quick: a short run)"
	@echo "make fuzz       run the fuzz targets (FUZZ_SECONDS, default 60)"
	@echo "make package    build the Debian package in build/package"
	@echo "make install    install into PREFIX (default /usr/local), under DESTDIR if set"
	@echo "make clean      remove everything that was built"
	@echo "make help       show this list"
