#!/usr/bin/env bash
# Writes the state of the recorded playthrough at every 300th frame into
# tests/e2e/playthrough.states, one JSON line each, for the determinism test to hold every
# machine to. Run it after a change that is meant to change how the playthrough plays (a
# stage, an enemy, the camera), once the playthrough still finishes (else re-record it first
# with steer.py):
#
#     tools/steer/checkpoints.sh [build/drizzleborne]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/drizzleborne}
script=tests/e2e/playthrough.txt
out=tests/e2e/playthrough.states
# The script's last input is Enter on the result; the title is back well within 120 frames.
last=$(awk '!/^#/ && NF { split($1, r, "-"); f = r[2] ? r[2] : r[1]; if (f > m) m = f } END { print m + 120 }' "$script")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
args=()
frames=()
for ((f = 300; f <= last; f += 300)); do frames+=("$f"); done
frames+=("$last")
for f in "${frames[@]}"; do args+=(--state "$f:$work/$f.json"); done
ALSOFT_DRIVERS=null "$game" --data data --headless --no-pace --seed 5 --script "$script" --frames "$last" "${args[@]}"
for f in "${frames[@]}"; do cat "$work/$f.json"; done > "$out"
echo "wrote $out: ${#frames[@]} frames, the last $last"
