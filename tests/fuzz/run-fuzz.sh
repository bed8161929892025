#!/usr/bin/env bash
# run-fuzz.sh FUZZER ARTIFACT_DIR [LIBFUZZER_ARGS...]: fuzzes from the seed corpus and with the
# dictionary beside this script. The seeds are named one by one in name order, not read as a
# directory, so that every machine starts from the same inputs in the same order; they never
# receive new inputs. A crash or
# timeout input goes to ARTIFACT_DIR. The caller adds the rest: -seed and -runs for a repeatable
# run, or a work corpus directory and a time limit for exploration.
set -euo pipefail
fuzzer=$1 artifacts=$2
shift 2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
seeds=$here/corpus
list=$(find "$seeds" -maxdepth 1 -type f -name '*.txt' | LC_ALL=C sort | paste -sd, -)
mkdir -p "$artifacts"
exec "$fuzzer" -seed_inputs="$list" -dict="$here/commandline.dict" \
    -artifact_prefix="$artifacts/" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "$@"
