# The two set-up commands: `make run` (the program) and `make test` (the tests).
# Both install what is missing first (scripts/install-deps), then configure and build with CMake and Ninja.

SHELL := /bin/bash
SRC := $(CURDIR)
JOBS ?= $(shell nproc)

# ccache, when present, keyed so that a fresh clone in another folder hits the same cache.
export CCACHE_BASEDIR := $(SRC)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := time_macros,include_file_mtime,include_file_ctime,pch_defines
LAUNCHER = $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: run test bench fuzz tsan deps build-release build-test build-bench build-fuzz build-tsan clean

# Seconds each harness runs under `make fuzz`.
FUZZ_SECONDS ?= 60
# The legacy readers' harnesses take inputs as large as the files they read (a resource fork's map
# shows its faults only past a few kilobytes); the others keep libFuzzer's own limit.
FUZZ_GRANDES := import_2d import_3d import_suite
FUZZ_MAX_LEN ?= 1048576
HARNAIS := document liste pref_app pref_doc styles_texte ressources elements import_2d import_3d texte calques points suite import_suite

deps:
	@scripts/install-deps

build/release/build.ninja: | deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_WERROR=ON $(LAUNCHER)

build/test/build.ninja: | deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_MOVE_BLOCKS=ON -DKIV_WERROR=ON $(LAUNCHER)

build/bench/build.ninja: | deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_BENCH=ON $(LAUNCHER)

# The test programs whose code starts threads under ThreadSanitizer, in a build of their own.
build/tsan/build.ninja: | deps
	cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIV_WERROR=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1 -fno-omit-frame-pointer" \
	  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread $(LAUNCHER)

build/fuzz/build.ninja: | deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (libFuzzer); the stored inputs replay in make test"; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKIV_TESTS=OFF -DKIV_FUZZ=ON $(LAUNCHER)

build-release: deps build/release/build.ninja
	cmake --build build/release -j $(JOBS)

build-test: deps build/test/build.ninja
	cmake --build build/test -j $(JOBS)

build-bench: deps build/bench/build.ninja
	cmake --build build/bench -j $(JOBS)

# Those programs, as the configuration finds them (tests/CMakeLists.txt): "target path" a line. The
# configuration is made again first when a CMakeLists.txt changed, so that the list is current.
TSAN_PROGRAMMES := build/tsan/tests/kiv_tsan_programs.txt
build-tsan: deps build/tsan/build.ninja
	cmake --build build/tsan --target build.ninja
	cmake --build build/tsan -j $(JOBS) --target $$(cut -d' ' -f1 $(TSAN_PROGRAMMES))

build-fuzz: deps build/fuzz/build.ninja
	cmake --build build/fuzz -j $(JOBS) $(addprefix --target fuzz_,$(HARNAIS))

# Each harness for FUZZ_SECONDS: new inputs go to a scratch corpus in the build, the checked-in
# corpus is read only; a failing input lands in build/fuzz/crashes/<harness>/ (copy it to
# fuzz/crashes/<harness>/ with its fix, so that it replays in `make test`).
fuzz: build-fuzz
	@echec=0; for h in $(HARNAIS); do \
	  mkdir -p build/fuzz/corpus/$$h build/fuzz/crashes/$$h; \
	  echo "== fuzz_$$h ($(FUZZ_SECONDS) s)"; \
	  long=; case " $(FUZZ_GRANDES) " in *" $$h "*) long=-max_len=$(FUZZ_MAX_LEN);; esac; \
	  KIV_RESOURCES="$(CURDIR)/resources" build/fuzz/fuzz/fuzz_$$h -max_total_time=$(FUZZ_SECONDS) $$long \
	    -artifact_prefix=build/fuzz/crashes/$$h/ build/fuzz/corpus/$$h fuzz/corpus/$$h || echec=1; \
	done; exit $$echec

# Each program runs whole under xvfb-run, its threads among them: the engine's passes, the
# document's digest, the view's tracing and its elements' marks, the tests' own, and the program
# the journeys start (built here too, so checked as well). Any report of a race fails the run; the
# system's libraries, built without ThreadSanitizer, are left out (tests/tsan.supp). A skip is
# left to `make test` to judge (this build does not move blocks). TSAN_RUNS: how many times (a race
# may show in one run out of many); TSAN_FILTER: a GoogleTest filter for every program, to run
# again what a report names.
TSAN_RUNS ?= 1
TSAN_FILTER ?= *
tsan: build-tsan
	@for i in $$(seq $(TSAN_RUNS)); do \
	  echo "== tsan run $$i of $(TSAN_RUNS)"; \
	  while read -r cible chemin <&3; do \
	    echo "== $$cible"; \
	    (cd build/tsan && TSAN_OPTIONS="halt_on_error=1 exitcode=66 \
	      suppressions='$(CURDIR)/tests/tsan.supp' $(TSAN_OPTIONS)" \
	      xvfb-run -a -s "-screen 0 1280x1024x24" $$chemin --gtest_filter='$(TSAN_FILTER)') || exit 1; \
	  done 3< $(TSAN_PROGRAMMES); \
	done

run: build-release
	build/release/src/program/kiv

# A test that skips is reported as skipped; here a skip that tests/allowed-skips.txt does not list
# fails its test, so that no check drops out of a green run unseen.
test: build-test
	cd build/test && KIV_STRICT_SKIPS=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# Each benchmark program runs as the tests run (under xvfb-run, for those that open windows); one
# that fails is reported and the others still run.
bench: build-bench
	@echec=0; for b in build/bench/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  echo "== $$b"; \
	  xvfb-run -a -s "-screen 0 1280x1024x24" "$$b" || { echo "== $$b failed"; echec=1; }; \
	done; exit $$echec

clean:
	rm -rf build
