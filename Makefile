# Front door: `make test` sets the machine up, builds every tree and runs every test.
JOBS ?= $(shell nproc)
# The builds' own makes run beneath this one; they need not announce their directories.
MAKEFLAGS += --no-print-directory
NATIVE := build/native
WIN32 := build/win32
ASAN := build/asan
FUZZ := build/fuzz
FUZZ_SECONDS ?= 60
BENCH := build/bench
DIST := build/dist

.PHONY: all bootstrap native win32 win32-tree dist test demo try clean asan fuzz-build fuzz fuzz-short bench bench-count bench-wine

all: native win32

bootstrap:
	@bash tools/bootstrap.sh

native: bootstrap
	@cmake -S . -B $(NATIVE) -DQZLUA_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(NATIVE) -j $(JOBS)

# The toolchain counts only when the tree is first made; given again, CMake warns it unused.
WIN32_TOOLCHAIN = $(if $(wildcard $(WIN32)/CMakeCache.txt),,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake)
win32-tree: bootstrap
	@cmake -S . -B $(WIN32) $(WIN32_TOOLCHAIN) -DCMAKE_BUILD_TYPE=Release >/dev/null

win32: win32-tree
	@cmake --build $(WIN32) -j $(JOBS)

# The release zip and its checksums, laid out by dist/manifest.txt (Debian's python3 has the
# Markdown module that renders the guide).
dist: win32
	@/usr/bin/python3 tools/package.py $(WIN32)/package_inputs.txt $(DIST)

# The unit tests again with AddressSanitizer, leak checking and UBSan.
asan: bootstrap
	@cmake -S . -B $(ASAN) -DQZLUA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

# libFuzzer targets (clang); `make fuzz` runs each for FUZZ_SECONDS, `make fuzz-short` about 20 s in all.
fuzz-build: bootstrap
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DQZLUA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ) --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

fuzz-short: fuzz-build
	@bash fuzz/run.sh $(FUZZ) 3 7

# Google Benchmark figures (Release, fake host), then the ratios.
bench: bootstrap
	@cmake -S . -B $(BENCH) -DQZLUA_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH) --target qzlua_bench -j $(JOBS)
	@$(BENCH)/bench/qzlua_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# The same per-call loops and a run's fixed cost under callgrind: instructions per call.
bench-count: bootstrap
	@cmake -S . -B $(BENCH) -DQZLUA_BENCH=ON -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH) --target qzlua_count -j $(JOBS)
	@python3 bench/count.py $(BENCH)/bench/qzlua_count

# The probe plug-in in the stand-in host's real windows under wine: per call, and Enter to
# the first call against a control dialog (BENCH_WINE_RUNS of each).
BENCH_WINE_RUNS ?= 60
bench-wine: win32
	@python3 bench/wine/run.py $(WIN32) --runs $(BENCH_WINE_RUNS)

# The fuzzers' short pass takes its 20 s on any machine, so it runs beside the cross build's
# tests, which mostly wait on wine; its lines come after theirs.
WIN32_TESTS = CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) ctest --test-dir $(WIN32) --output-on-failure -j $(JOBS)
test: native win32 asan fuzz-build
	ctest --test-dir $(NATIVE) --output-on-failure -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)
	@echo '$(WIN32_TESTS)'
	@bash fuzz/run.sh $(FUZZ) 3 7 >$(FUZZ)/short-pass.txt 2>&1 & fuzzing=$$!; \
	  $(WIN32_TESTS); tested=$$?; \
	  wait $$fuzzing; fuzzed=$$?; cat $(FUZZ)/short-pass.txt; [ $$tested = 0 ] && [ $$fuzzed = 0 ]

# The stand-in host under wine in a virtual display: runs an example script, saves a screenshot.
demo: win32
	@python3 tools/demo.py $(WIN32)

# One script of yours in the stand-in host under wine, headless, on a copy of DOC (else a
# sample); tools/try builds what it needs, quietly. The settings (tools/try_script.py):
# make try SCRIPT=path/to/script.lua [DOC=file] [CARET=l:c | SELECT=l1:c1-l2:c2]
#          [CLIP=text | CLIP=@file] [LIB=dir] [FULL=1] [ANSWERS='yes;text:42;choose:3']
# Each reaches the tool from make's environment, so that no quoting can change it; any other
# variable given on the command line goes too, so that the tool refuses a misspelt setting.
TRY_SETTINGS := SCRIPT DOC CARET SELECT CLIP LIB FULL ANSWERS
TRY_GIVEN = $(filter-out JOBS,$(foreach v,$(.VARIABLES),$(if $(filter command line,$(origin $v)),$v)))
try:
	@tools/try $(foreach s,$(sort $(TRY_SETTINGS) $(TRY_GIVEN)),$(if $(value $s),"$s=$$$s"))

# 500 runs of the real DLL in one stand-in host under wine (load, query, run, unload each):
# memory before and after against a bound, and the time from Enter to the script's first call.
SOAK_RUNS ?= 500
.PHONY: soak-wine
soak-wine: win32
	@python3 tools/soak_wine.py $(WIN32) --runs $(SOAK_RUNS)

clean:
	rm -rf build
