#!/usr/bin/env bash
# Installs what is needed, builds the library and the Python module, and runs
# a real call on the module.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPython3_EXECUTABLE=/usr/bin/python3
cmake --build build -j"$(nproc)" --target _tarnwick_sql
PYTHONPATH=build/python /usr/bin/python3 - <<'PY'
import _tarnwick_sql as t
sql = "SELECT a, COUNT(*) FROM t WHERE b = 'x' GROUP BY a"
for tok in t.tokenize(sql, "postgresql"):
    print(tok["token_type"], repr(tok["text"]))
PY
