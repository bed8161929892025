#!/usr/bin/env bash
# run-fuzz.sh FUZZER WORK_CORPUS SECONDS [RUNS]: fuzzes from the seed corpus beside this script;
# new inputs go to WORK_CORPUS, never into the seeds.
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3 runs=${4:--1}
seeds=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/corpus
mkdir -p "$corpus"
cd "$corpus/.."
exec "$fuzzer" -max_total_time="$seconds" -runs="$runs" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$corpus" "$seeds"
