#!/usr/bin/env bash
# The layer check on a fixture tree: it must name the upward includes planted in one file (and
# only them), and pass once that file is left out.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
check="$here/../../scripts/check-layers"
fixture="$here/fixtures/layers/src"

out="$("$check" "$fixture")"; rc=$?
fail() { echo "FAIL: $*"; echo "$out"; exit 1; }
[ "$rc" -eq 1 ] || fail "expected exit 1 on the planted includes, got $rc"
planted=("model/record.cpp:5: model includes ui (ui/row.hpp)"
         "model/record.cpp:6: model includes ui (../ui/row.hpp)")
for line in "${planted[@]}"; do
  echo "$out" | grep -qF "$line" || fail "planted include not reported: $line"
done
[ "$(echo "$out" | grep -c ' includes ')" -eq ${#planted[@]} ] || fail "reported more than the planted includes"

clean="$(mktemp -d)"; trap 'rm -rf "$clean"' EXIT
cp -r "$fixture" "$clean/src" && rm "$clean/src/model/record.cpp"
out="$("$check" "$clean/src")"; rc=$?
[ "$rc" -eq 0 ] || fail "a tree without upward includes failed ($rc)"
echo "check-layers: fixture passed"
