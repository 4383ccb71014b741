# SPDX-License-Identifier: MIT
# Front end to the CMake presets; see README.md (make help lists the targets).
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c
.PHONY: all run test bench bench-quick fuzz web package install help clean
MAKEFLAGS += --silent

# Brings a preset's build up to date, configuring it when needed.
build = @cmake/build-preset.sh $(1)

all:
	$(call build,release)
	@ln -sf build/release/compile_commands.json compile_commands.json

# The dialogue's own messages say why it stopped (input ended, Ctrl-C), so
# make adds none: a run that fails is ignored, and make itself runs silent,
# which keeps it from saying so. make cannot carry a failing status without
# a line of its own; ./build/release/unionfind gives the dialogue's.
run: all
	-./build/release/unionfind

# The web edition is built first where Emscripten is installed; without it,
# its tests are skipped. At the end, whether the tests passed or not, the
# skipped ones are listed with their reasons, which ctest shows only with -V.
test: all
	$(call build,web) || [ $$? -eq 77 ]
	$(call build,test)
	rm -f build/test/results.xml; status=0; \
	ctest --preset test -j "$$(nproc)" --output-junit "$(CURDIR)/build/test/results.xml" || status=$$?; \
	tests/list-skipped.py build/test/results.xml; \
	exit $$status

# The web edition: build/web/unionfind.html, one page with everything in it.
web:
	$(call build,web)

# The pages are measured too: the web edition is brought up to date first
# where Emscripten is installed.
bench:
	$(call build,web) >&2 || [ $$? -eq 77 ]
	$(call build,bench) >&2
	@./bench/run.py build/bench $(BENCH_FLAGS) --web build/web/unionfind.html

bench-quick: BENCH_FLAGS = --quick
bench-quick: bench

FUZZ_SECONDS ?= 60
fuzz:
	$(call build,fuzz)
	@./fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

package: all
	$(call build,web) || [ $$? -eq 77 ]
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
