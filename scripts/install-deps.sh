#!/usr/bin/env bash
# Installs what building and testing tarnwick_sql needs on a Debian 12 machine.
#   bash scripts/install-deps.sh         everything the test script uses
#   bash scripts/install-deps.sh build   only what building the library and
#                                        the Python module needs (the demo)
set -euo pipefail
BUILD_PKGS=(g++ cmake ninja-build python3 python3-dev)
TEST_PKGS=(python3-pytest python3-setuptools libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev
           clang-format-14 clang-tidy-14)
PKGS=("${BUILD_PKGS[@]}")
if [[ "${1:-}" != "build" ]]; then
  PKGS+=("${TEST_PKGS[@]}")
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
