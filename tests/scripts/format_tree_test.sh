#!/usr/bin/env bash
# Runs scripts/format-tree.sh on a small tree of its own: the check names a
# file that differs from .clang-format and fails, formatting the tree makes
# it pass, and a file that already follows the style is left as it was.
#
# Usage: format_tree_test.sh <format-tree.sh> <.clang-format>
set -uo pipefail

script=$1
style=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$tree/src/core" "$tree/tests/core" "$tree/bench"
cp "$style" "$tree/.clang-format"
printf 'int Twice(int value)\n{\n    return value * 2;\n}\n' >"$tree/src/core/Twice.cpp"
printf 'int Twice(int value);\n' >"$tree/src/core/Twice.h"
# Planted: two statements on a line, a brace where the style puts none.
printf 'int Half(int value) {\n  int half = value / 2; return half;\n}\n' >"$tree/tests/core/Half.cpp"
cp "$tree/src/core/Twice.cpp" "$tree/formatted-before"

output=$(bash "$script" --check "$tree" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "the check of a tree with a planted file ended with $status, not 1: $output"
grep -qx 'tests/core/Half.cpp' <<<"$output" || fail "the check does not name the planted file: $output"
grep -q 'Twice' <<<"$output" && fail "the check names a file that follows the style: $output"

bash "$script" "$tree" >/dev/null 2>&1 || fail "formatting the tree failed"
output=$(bash "$script" --check "$tree" 2>&1)
status=$?
[ "$status" -eq 0 ] || fail "the check of the formatted tree ended with $status: $output"
cmp -s "$tree/src/core/Twice.cpp" "$tree/formatted-before" || fail "formatting changed a file that followed the style"
grep -q 'return half;' "$tree/tests/core/Half.cpp" || fail "formatting lost the planted file's code"

if [ "$failures" -ne 0 ]; then
  echo "$failures format-tree case(s) failed"
  exit 1
fi
echo "all format-tree cases passed"
