#!/usr/bin/env bash
# Runs clang-tidy 14 with the repository's .clang-tidy (the bugprone and
# naming checks) over the C++ sources of the library, the module and the
# tests. A whole run takes over an hour of CPU, so by default only the files
# changed since BASE are checked:
#   bash scripts/tidy.sh            files changed since the merge base with main
#                                   (since the previous commit when there is no
#                                   main branch, or on main itself), committed or not
#   bash scripts/tidy.sh REF        files changed since REF
#   bash scripts/tidy.sh --all      every file
# A changed header brings in the sources of the same name beside it. The
# compile commands come from build-tidy/ (clang-14, no precompiled header),
# configured here when missing; TW_JOBS sets the number of parallel runs.
set -euo pipefail
cd "$(dirname "$0")/.."
tidy=$(command -v clang-tidy-14 || true)
if [[ -z "$tidy" ]]; then
  echo "clang-tidy 14 is not installed (Debian package clang-tidy-14)" >&2
  exit 2
fi

if [[ "${1:-}" == "--all" ]]; then
  mapfile -t files < <(git ls-files 'library/*.cpp' 'python/*.cpp' 'tests/*.cpp' | grep -Ev '^tests/(fuzz|layering)/')
else
  base="${1:-}"
  if [[ -z "$base" ]]; then
    if git rev-parse -q --verify main >/dev/null && [[ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]]; then
      base=$(git merge-base HEAD main)
    elif git rev-parse -q --verify HEAD~1 >/dev/null; then
      base=HEAD~1
    else
      echo "tidy: no earlier commit to compare with; nothing to check"
      exit 0
    fi
  fi
  mapfile -t changed < <({ git diff --name-only --diff-filter=d "$base" -- 'library' 'python' 'tests';
                           git ls-files --others --exclude-standard -- 'library' 'python' 'tests'; } |
                         grep -E '\.(cpp|h)$' | grep -Ev '^tests/(fuzz|layering)/' | sort -u)
  files=()
  for f in "${changed[@]}"; do
    [[ -f "$f" ]] || continue
    if [[ "$f" == *.cpp ]]; then
      files+=("$f")
    elif [[ -f "${f%.h}.cpp" ]]; then
      files+=("${f%.h}.cpp")
    fi
  done
  if ((${#files[@]})); then
    mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
  fi
fi
if ((${#files[@]} == 0)); then
  echo "tidy: no changed C++ sources"
  exit 0
fi

if [[ ! -f build-tidy/compile_commands.json ]]; then
  cmake -S . -B build-tidy -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DPython3_EXECUTABLE=/usr/bin/python3 \
    -DTARNWICK_BUILD_BENCH=OFF >/dev/null
fi
# The generated headers the sources include.
cmake --build build-tidy --target tarnwick_generated tarnwick_pass_rows >/dev/null

jobs=$(bash scripts/jobs.sh 600)
echo "tidy: ${#files[@]} files, ${jobs} at a time"
root=$(pwd)
# A library header is reached through the include folder of its part
# (build-tidy/parts/<folder>/src, links into library/), and is checked too.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -n 1 "$tidy" -p build-tidy --quiet \
    --header-filter="^${root}/(library|python|tests|build-tidy/parts/[^/]+/src)/" >"$log" 2>/dev/null || status=$?
if grep -q 'warning:\|error:' "$log"; then
  grep -A3 'warning:\|error:' "$log" >&2
  echo "tidy: clang-tidy reported the findings above" >&2
  exit 1
fi
if ((status)); then
  cat "$log" >&2
  echo "tidy: clang-tidy failed" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files pass .clang-tidy"
