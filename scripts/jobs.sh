#!/usr/bin/env bash
# Prints how many compile jobs a build may run: TW_JOBS when it is set, else
# the cores, capped so that each job has the memory its largest compiles take
# (the first argument, in MB; default 1200) out of what is available now.
# Used by scripts/test.sh, scripts/demo.sh and the wheel backend (pip install).
set -euo pipefail
if [[ -n "${TW_JOBS:-}" ]]; then
  echo "$TW_JOBS"
  exit 0
fi
per_job_mb=${1:-1200}
mem_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
jobs=$(nproc 2>/dev/null || echo 1)
by_mem=$((mem_kb / (per_job_mb * 1024)))
if ((by_mem < 1 && mem_kb > 0)); then by_mem=1; fi
if ((by_mem >= 1 && by_mem < jobs)); then jobs=$by_mem; fi
echo "$jobs"
