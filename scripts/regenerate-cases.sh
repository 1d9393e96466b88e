#!/usr/bin/env bash
# Rewrites the expected outcomes of the case files (tests/data/cases/*.txt)
# with what a build of this tree gives, then shows the diff. Review it before
# committing: every changed outcome is a behaviour the change alters.
#
#   bash scripts/regenerate-cases.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [[ ! -f "$dir/build.ninja" && ! -f "$dir/Makefile" ]]; then
  echo "no configured build in $dir: configure it first (cmake -S . -B $dir ...)" >&2
  exit 2
fi
cmake --build "$dir" --target tarnwick_tests -j"${TW_JOBS:-2}"
TW_REGENERATE_CASES=1 "$dir/tarnwick_tests" --gtest_filter='CaseFiles.RegenerateOnRequest' --gtest_brief=1
git --no-pager diff --stat -- tests/data/cases
