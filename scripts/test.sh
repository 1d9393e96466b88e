#!/usr/bin/env bash
# Builds everything and runs the whole test suite (C++ and Python) under ctest,
# after two quick checks: that the C++ files follow .clang-format (the format
# leg) and that no include between folders closes a new cycle (the layering
# leg, scripts/check-layering.py, between leaf folders and between top-level
# folders, scripts/check-dialect-sets.py: no new one-member dialect set
# outside the dialect rows, scripts/check-pass-homes.py: no new pass row
# for one pair of dialects nor source-side meaning, and
# scripts/check-declines.py: no decline around `refuse`). Then, in five legs:
#   1. release: GCC, Release (build/), as shipped, with a benchmark smoke run;
#   2. engines: the real-engine harness over the release leg's module
#      (tests/engines/run.py): transpiled SQL runs on PostgreSQL, MariaDB,
#      SQLite, DuckDB and ClickHouse, which the leg starts and stops itself,
#      and must return the source's rows, cells that fail today being
#      recorded, and the reader counts the statements each engine runs
#      (tests/engines/statement_ends.py); beside
#      it the outside checks (tests/outside/run.py): the text written for
#      targets without an engine here is read by their grammars and calls
#      only names of their built-in function lists, findings recorded; and
#      the generated queries (tests/engines/generated.py: a fixed seed and
#      count of queries generated over the fixture, run on their source
#      engine and transpiled to the three others, silent pairs recorded,
#      shrink-only);
#   3. tidy: clang-tidy 14 with .clang-tidy over the C++ files changed since
#      the merge base with main (scripts/tidy.sh; its own build-tidy/, which
#      is only configured: the compile commands and the generated headers);
#   4. sanitize: clang, Debug at -O1 with AddressSanitizer and
#      UndefinedBehaviorSanitizer (build-sanitize/), so that the library's
#      asserts run and memory errors and undefined behaviour fail the run; the
#      same build carries libFuzzer's coverage instrumentation and the fuzz
#      targets;
#   5. fuzz: a short libFuzzer run of every fuzz target (scripts/fuzz.sh),
#      over the sanitize leg's build when it ran, else over a build of its own.
# TW_JOBS sets the number of parallel compile jobs (default: the cores, capped
# by the memory one compile of the leg may take; scripts/jobs.sh). TW_LEGS
# picks legs, e.g. TW_LEGS=release runs the Release leg only; TW_LEGS=engines
# runs the engine harness alone over an existing build/.
set -euo pipefail
cd "$(dirname "$0")/.."
legs="${TW_LEGS:-format layering release engines tidy sanitize fuzz}"
if [[ " $legs " == *" engines "* ]]; then
  bash scripts/install-deps.sh engines
  bash scripts/install-npm.sh
else
  bash scripts/install-deps.sh
fi

# Compile jobs for a leg whose largest compiles take about $1 MB each.
jobs_for() { bash scripts/jobs.sh "$1"; }

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

leg() {  # name build-dir jobs cmake-args...
  local name=$1 dir=$2 jobs=$3
  shift 3
  echo "== ${name} leg (${dir}, -j${jobs})"
  local start=$SECONDS
  cmake -S . -B "$dir" -G Ninja -DPython3_EXECUTABLE=/usr/bin/python3 "${launcher[@]}" "$@"
  cmake --build "$dir" -j"${jobs}"
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
  echo "== ${name} leg passed in $((SECONDS - start)) s"
}

sanitized=0
for l in $legs; do
  case "$l" in
    format)
      echo "== format leg"
      bash scripts/check-format.sh ;;
    layering)
      echo "== layering leg"
      python3 scripts/check-layering.py
      python3 scripts/check-layering.py --top
      python3 scripts/check-dialect-sets.py
      python3 scripts/check-pass-homes.py
      python3 scripts/check-declines.py ;;
    tidy)
      echo "== tidy leg"
      bash scripts/tidy.sh ;;
    release)
      # The largest Release compiles (the generated per-kind tables and
      # readers, the record fixtures) take about 1.1 GB, the round-trip
      # support 1.7 GB; most take far less, so 1.4 GB a job is the budget.
      # The build directory may have been configured by the demo (library and
      # module only): the tests and benchmarks are asked for explicitly.
      # Warnings are errors here (and only here: the other legs' compilers
      # and flags warn differently).
      leg release build "$(jobs_for 1400)" -DCMAKE_BUILD_TYPE=Release -DTARNWICK_SANITIZE=OFF \
        -DTARNWICK_FUZZ=OFF -DTARNWICK_BUILD_TESTS=ON -DTARNWICK_BUILD_BENCH=ON -DTARNWICK_BUILD_PYTHON=ON \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON ;;
    engines)
      # Over the release leg's build (build/), run before or on its own.
      echo "== engines leg"
      start=$SECONDS
      if [[ ! -d build/python ]]; then
        echo "the engines leg needs the release leg's build (build/python): run TW_LEGS='release engines'" >&2
        exit 1
      fi
      # The outside checks (grammars and function lists of the targets
      # without an engine here) run beside the harness.
      /usr/bin/python3 tests/outside/run.py --build build > build/outside-checks.log 2>&1 &
      outside=$!
      # The generated queries run beside them too, on engines of their own.
      /usr/bin/python3 tests/engines/generated.py --build build > build/generated-queries.log 2>&1 &
      generated=$!
      engines_rc=0
      /usr/bin/python3 tests/engines/run.py --build build || engines_rc=$?
      # Where a statement ends: the reader counts the statements each engine
      # runs (tests/engines/statement_ends.py, a few seconds).
      /usr/bin/python3 tests/engines/statement_ends.py --build build || engines_rc=$?
      outside_rc=0
      wait "$outside" || outside_rc=$?
      generated_rc=0
      wait "$generated" || generated_rc=$?
      cat build/outside-checks.log build/generated-queries.log
      if ((engines_rc || outside_rc || generated_rc)); then
        echo "engines leg failed (harness: exit ${engines_rc}, outside checks: exit ${outside_rc}," \
          "generated queries: exit ${generated_rc})" >&2
        exit 1
      fi
      echo "== engines leg passed in $((SECONDS - start)) s" ;;
    sanitize)
      # clang compiles the instrumented templates in less memory than GCC
      # (about 1 GB for the per-kind tables, 1.6 GB for the round-trip
      # support); line tables are all the sanitizers' reports need, and
      # they are kept compressed (the instrumented objects take gigabytes
      # of disk). -O1 keeps the instrumented tests fast. Starting the
      # instrumented test binary costs more than most cases, so the C++
      # cases run in shards of one process each, four a core for balance.
      leg sanitize build-sanitize "$(jobs_for 1400)" -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only -gz=zlib" \
        -DTARNWICK_SANITIZE=ON -DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_BUILD_TESTS=ON \
        -DTARNWICK_BUILD_PYTHON=ON -DTARNWICK_TEST_SHARDS="$((4 * $(nproc)))"
      sanitized=1 ;;
    fuzz)
      echo "== fuzz leg"
      start=$SECONDS
      if ((sanitized)); then
        FUZZ_REUSE=1 FUZZ_BUILD_DIR=build-sanitize FUZZ_JOBS="$(jobs_for 2000)" bash scripts/fuzz.sh 60
      else
        FUZZ_JOBS="$(jobs_for 2000)" bash scripts/fuzz.sh 60
      fi
      echo "== fuzz leg passed in $((SECONDS - start)) s" ;;
    *)
      echo "unknown leg: $l" >&2
      exit 2 ;;
  esac
done
