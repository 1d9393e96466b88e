#!/usr/bin/env bash
# Installs the npm packages of the test legs, each pinned in its folder's
# package-lock.json, into that folder's node_modules (which git ignores):
# - tests/engines: DuckDB's @duckdb/node-api and chdb (ClickHouse embedded,
#   with its engine library of about 550 MB), for the real-engine harness;
# - tests/outside: dt-sql-parser (the target grammars) and sql-formatter (the
#   built-in function lists) for the outside checks, with esbuild, which
#   bundles dt-sql-parser into node_modules/.tw-grammars.mjs (its own
#   modules import bare directories, which node does not load).
# Does nothing for a folder whose install matches its lock file.
set -euo pipefail
cd "$(dirname "$0")/../tests"
for folder in engines outside; do
  stamp=$folder/node_modules/.tw-package-lock.sha256
  want=$(sha256sum "$folder/package-lock.json" | cut -d' ' -f1)
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; then
    continue
  fi
  if [[ $folder == engines ]]; then
    # chdb names as optional dependencies its engine library for four
    # platforms, of which the registry holds only linux-x64-gnu: the lock
    # file cannot list the other three, which npm ci refuses. npm install
    # installs the lock file's versions as npm ci does, and --no-save keeps
    # the lock file as it is.
    (cd "$folder" && npm install --no-save --no-audit --no-fund --loglevel=error)
  else
    (cd "$folder" && npm ci --no-audit --no-fund --loglevel=error)
  fi
  if [[ $folder == outside ]]; then
    (cd outside && node_modules/.bin/esbuild grammar_entry.mjs --bundle --platform=node --format=esm \
      --log-level=warning --outfile=node_modules/.tw-grammars.mjs)
  fi
  echo "$want" > "$stamp"
done
