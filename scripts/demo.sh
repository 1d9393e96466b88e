#!/usr/bin/env bash
# Installs what building needs, builds the library and the Python module
# (no tests, benchmarks or fuzz targets), and runs a real transpile on the
# module: DuckDB SQL written as T-SQL. The build is in build/, where
# `pip install .` finds it and packs it without compiling again.
# TW_JOBS sets the number of compile jobs (default: the cores, capped by the
# memory one compile may take; scripts/jobs.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3 \
  -DTARNWICK_BUILD_TESTS=OFF -DTARNWICK_BUILD_BENCH=OFF -DTARNWICK_FUZZ=OFF -DTARNWICK_SANITIZE=OFF
cmake --build build -j"$(bash scripts/jobs.sh)" --target _tarnwick_sql
PYTHONPATH=build/python /usr/bin/python3 - <<'PY'
import _tarnwick_sql as t
print(t.transpile("SELECT name, SUM(amount) AS total FROM orders WHERE created_at >= DATE '2024-01-01' "
                  "GROUP BY name ORDER BY total DESC LIMIT 10", read="duckdb", write="tsql"))
PY
