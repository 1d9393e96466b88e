#!/usr/bin/env bash
# A short fuzz run: builds the libFuzzer targets with clang-14 (address and
# undefined-behaviour sanitizers) in build-fuzz/ and runs each target for
# the given number of seconds (default 60) from the seed corpus, all the
# targets at once.
# FUZZ_REUSE=1 with FUZZ_BUILD_DIR=<dir> uses a build directory already
# configured with -DTARNWICK_FUZZ=ON instead of configuring build-fuzz/.
#   bash scripts/fuzz.sh [seconds]
# Longer campaigns: docs/FUZZING.md.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
JOBS="${FUZZ_JOBS:-3}"
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
CXX_BIN="${FUZZ_CXX:-clang++-14}"

if ! command -v "$CXX_BIN" >/dev/null 2>&1; then
  echo "fuzz.sh: $CXX_BIN not found (scripts/install-deps.sh installs clang-14)" >&2
  exit 1
fi

if [[ "${FUZZ_REUSE:-0}" == 1 ]]; then
  # The build directory is already configured with TARNWICK_FUZZ (the test
  # script's sanitizer leg): only make sure the targets are up to date.
  cmake --build "$BUILD_DIR" -j"$JOBS" --target fuzz_tokenize fuzz_parse fuzz_names fuzz_plain_data
else
  LAUNCHER=()
  command -v ccache >/dev/null 2>&1 && LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER="$CXX_BIN" -DPython3_EXECUTABLE=/usr/bin/python3 "${LAUNCHER[@]}" \
    -DTARNWICK_FUZZ=ON -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_PYTHON=OFF -DTARNWICK_BUILD_BENCH=OFF
  cmake --build "$BUILD_DIR" -j"$JOBS" --target fuzz_tokenize fuzz_parse fuzz_names fuzz_plain_data
fi

# The parser moves deep recursion onto fresh stack segments; the sanitizer
# cannot follow those switches for use-after-return checks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_stack_use_after_return=0:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# The targets run side by side, each for the given time.
run_target() {
  local target=$1
  local work="$BUILD_DIR/corpus-$target" artifacts="$BUILD_DIR/artifacts-$target/"
  mkdir -p "$work" "$artifacts"
  local seeds=(tests/fuzz/corpus)
  [[ -d "tests/fuzz/corpus-$target" ]] && seeds+=("tests/fuzz/corpus-$target")
  "$BUILD_DIR/fuzz_$target" "$work" "${seeds[@]}" \
    -dict=tests/fuzz/sql.dict -max_total_time="$SECONDS_PER_TARGET" -max_len=4096 \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" \
    2> "$BUILD_DIR/fuzz_$target.log"
}

targets=(tokenize parse names plain_data)
pids=()
echo "== fuzz_${targets[*]}: ${SECONDS_PER_TARGET}s each, side by side"
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz_$target FAILED; the input is in $BUILD_DIR/artifacts-$target/, the log in $BUILD_DIR/fuzz_$target.log" >&2
    tail -n 60 "$BUILD_DIR/fuzz_$target.log" >&2
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$BUILD_DIR/fuzz_$target.log" || true
    echo "fuzz_$target: no failure"
  fi
done
exit $status
