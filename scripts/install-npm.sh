#!/usr/bin/env bash
# Installs the npm packages of the real-engine leg (DuckDB's @duckdb/node-api,
# pinned in tests/engines/package-lock.json) into tests/engines/node_modules,
# which git ignores. Does nothing when that install matches the lock file.
set -euo pipefail
cd "$(dirname "$0")/../tests/engines"
stamp=node_modules/.tw-package-lock.sha256
want=$(sha256sum package-lock.json | cut -d' ' -f1)
if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; then
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
echo "$want" > "$stamp"
