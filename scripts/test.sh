#!/usr/bin/env bash
# Builds everything and runs the whole test suite (C++ and Python) under ctest,
# in three legs:
#   1. Release (build/), as shipped;
#   2. Debug at -O1 with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-sanitize/), so that the library's asserts run and memory errors
#      and undefined behaviour fail the run;
#   3. a short libFuzzer run of every fuzz target (scripts/fuzz.sh).
# TW_JOBS sets the number of parallel compile jobs (default: the cores, capped
# so that each job has about 3.5 GB of memory). TW_LEGS picks legs, e.g.
# TW_LEGS=release runs the Release leg only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

if [[ -z "${TW_JOBS:-}" ]]; then
  mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
  TW_JOBS=$(nproc)
  # The sanitizer leg compiles the record fixtures at up to about 3.5 GB each.
  by_mem=$((mem_kb / 3500000))
  if ((by_mem >= 1 && by_mem < TW_JOBS)); then TW_JOBS=$by_mem; fi
fi
legs="${TW_LEGS:-release sanitize fuzz}"

launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

leg() {  # name build-dir cmake-args...
  local name=$1 dir=$2
  shift 2
  echo "== ${name} leg (${dir}, -j${TW_JOBS})"
  local start=$SECONDS
  cmake -S . -B "$dir" -G Ninja -DPython3_EXECUTABLE=/usr/bin/python3 "${launcher[@]}" "$@"
  cmake --build "$dir" -j"${TW_JOBS}"
  ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
  echo "== ${name} leg passed in $((SECONDS - start)) s"
}

for l in $legs; do
  case "$l" in
    release)
      leg release build -DCMAKE_BUILD_TYPE=Release -DTARNWICK_SANITIZE=OFF ;;
    sanitize)
      # The benchmarks are not run here; -O1 keeps the instrumented tests fast.
      leg sanitize build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
        -DTARNWICK_SANITIZE=ON -DTARNWICK_BUILD_BENCH=OFF ;;
    fuzz)
      # A short libFuzzer run of every fuzz target (clang build of its own).
      echo "== fuzz leg"
      start=$SECONDS
      FUZZ_JOBS="${TW_JOBS}" bash scripts/fuzz.sh 60
      echo "== fuzz leg passed in $((SECONDS - start)) s" ;;
    *)
      echo "unknown leg: $l" >&2
      exit 2 ;;
  esac
done
