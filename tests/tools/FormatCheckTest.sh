#!/bin/sh
# tools/check-format.sh passes sources as clang-format writes them and fails, naming the file, for
# one put out of format: run on a scratch tree with the project's .clang-format.
set -u
root=${1:?the source root}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

cp "$root/.clang-format" "$scratch/"
mkdir -p "$scratch/log" "$scratch/tests/log"
printf '#pragma once\n\nnamespace qm {\n\nint Answer();\n\n}  // namespace qm\n' >"$scratch/log/Answer.h"
printf '#include "Answer.h"\n\nint qm::Answer() { return 42; }\n' >"$scratch/tests/log/Answer.cpp"
bash "$root/tools/check-format.sh" "$scratch" >"$scratch/out" 2>&1 ||
    fail "sources in format: $(cat "$scratch/out")"

# Each line of the source put out of format in a way of its own: the indent, a long line, a brace.
while IFS='|' read -r file text; do
    cp "$scratch/log/Answer.h" "$scratch/keep.h"
    cp "$scratch/tests/log/Answer.cpp" "$scratch/keep.cpp"
    printf '%b' "$text" >"$scratch/$file"
    if bash "$root/tools/check-format.sh" "$scratch" >"$scratch/out" 2>&1; then
        fail "$file out of format passed"
    elif ! grep -qF "not as clang-format writes it: $file" "$scratch/out"; then
        fail "$file out of format: not named in: $(cat "$scratch/out")"
    fi
    cp "$scratch/keep.h" "$scratch/log/Answer.h"
    cp "$scratch/keep.cpp" "$scratch/tests/log/Answer.cpp"
done <<'CASES'
log/Answer.h|#pragma once\n\nnamespace qm {\n\n  int Answer();\n\n}  // namespace qm\n
tests/log/Answer.cpp|#include "Answer.h"\n\nint qm::Answer()\n{\n    return 42;\n}\n
CASES
exit $failed
