#!/usr/bin/env bash
# Installs what building and testing tarnwick_sql needs on a Debian 12 machine.
#   bash scripts/install-deps.sh          everything the test script uses
#   bash scripts/install-deps.sh build    only what building the library and
#                                         the Python module needs (the demo)
#   bash scripts/install-deps.sh engines  everything, and what the real-engine
#                                         leg needs: the PostgreSQL and MariaDB
#                                         servers, their Python drivers and
#                                         node (the npm packages of DuckDB and ClickHouse come from
#                                         scripts/install-npm.sh)
set -euo pipefail
BUILD_PKGS=(g++ cmake ninja-build python3 python3-dev)
TEST_PKGS=(python3-pytest python3-setuptools libgtest-dev libbenchmark-dev clang-14 libclang-rt-14-dev
           clang-format-14 clang-tidy-14 python3-dask)
PKGS=("${BUILD_PKGS[@]}")
if [[ "${1:-}" != "build" ]]; then
  PKGS+=("${TEST_PKGS[@]}")
fi
if [[ "${1:-}" == engines ]]; then
  PKGS+=(postgresql-15 mariadb-server python3-psycopg2 python3-pymysql)
  command -v node >/dev/null 2>&1 || PKGS+=(nodejs npm)
fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  # The server packages would start their services on their fixed ports;
  # the tests start their own servers, so keep the packages from doing so.
  policy=""
  if [[ ! -e /usr/sbin/policy-rc.d ]]; then
    policy=/usr/sbin/policy-rc.d
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
  fi
  $SUDO apt-get update -qq
  status=0
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" || status=$?
  [[ -n "$policy" ]] && $SUDO rm -f "$policy"
  exit "$status"
fi
