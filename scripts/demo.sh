#!/usr/bin/env bash
# Installs what is needed, builds the library and the Python module, and runs
# a real transpile on the module: DuckDB SQL written as T-SQL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3
cmake --build build -j"$(nproc)" --target _tarnwick_sql
PYTHONPATH=build/python /usr/bin/python3 - <<'PY'
import _tarnwick_sql as t
print(t.transpile("SELECT name, SUM(amount) AS total FROM orders WHERE created_at >= DATE '2024-01-01' "
                  "GROUP BY name ORDER BY total DESC LIMIT 10", read="duckdb", write="tsql"))
PY
