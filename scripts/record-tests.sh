#!/usr/bin/env bash
# Rewrites the records of known outcomes that the tests check against
# (tests/data/records/*.txt: the known round-trip differences of each corpus,
# the parser feature rows, the reader's record names; tests/data/type_names.txt), from a build of this
# tree, then shows which records changed. Review that diff before committing:
# every line added is a difference the change introduces.
#
#   bash scripts/record-tests.sh [build-dir]      (default: build)
#
# The build directory must be configured already (see the README). The record
# tests are the tests named *MatchesTheRecord*; with TW_RECORD set they write
# their record instead of checking it. A capped figure (writer_missing) is
# never raised: the run fails instead.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
if [[ ! -f "$dir/build.ninja" && ! -f "$dir/Makefile" ]]; then
  echo "no configured build in $dir: configure it first (cmake -S . -B $dir ...)" >&2
  exit 2
fi
cmake --build "$dir" --target tarnwick_tests -j"${TW_JOBS:-$(nproc)}"
TW_RECORD=1 "$dir/tarnwick_tests" --gtest_filter='*MatchesTheRecord*' --gtest_brief=1
# The records written from the catalogue alone (no build needed).
TW_RECORD=1 /usr/bin/python3 -m pytest -q -p no:cacheprovider tests/python/test_reader_record_names.py
git --no-pager diff --stat -- tests/data
git status --short -- tests/data | grep '^??' || true
