#!/usr/bin/env bash
# Formats the C++ files of src/, tests/ and bench/ with the repository's
# .clang-format, in place:
#
#     bash scripts/format-tree.sh
#
# A folder given after the options is taken as the tree instead of this
# repository (it holds its own .clang-format). With --check it changes nothing: it names every file that differs from
# .clang-format and exits 1 when one does (the test command runs it so).
# Both ways read the same list of files, so a tree this script formatted
# passes the check. CLANG_FORMAT names another clang-format binary.
set -euo pipefail

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
case $# in
  0) cd "$(dirname "$0")/.." ;;
  1) cd "$1" ;;
  *) echo "usage: format-tree.sh [--check] [tree]" >&2; exit 2 ;;
esac

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "format-tree: $clang_format is not installed (bash scripts/install-deps.sh installs it)" >&2
  exit 2
fi

mapfile -d '' files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ files under src/, tests/ or bench/"
  exit 0
fi

if ! $check; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" -i --style=file
  echo "formatted ${#files[@]} files"
  exit 0
fi

# clang-format reports each difference as "<file>:<line>:<column>: error:";
# one line a file is what a reader needs.
# Anything else it says (a style file it cannot read, a file it cannot open)
# is a failure of the check itself.
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" --dry-run -Werror --style=file 2>&1) || status=$?
differing=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ -z "$differing" ]; then
  printf '%s\n' "$report" >&2
  echo "format-tree: $clang_format failed" >&2
  exit 2
fi
if [ -n "$differing" ]; then
  echo "$differing"
  echo "$(echo "$differing" | wc -l) of ${#files[@]} files differ from .clang-format; bash scripts/format-tree.sh formats them"
  exit 1
fi
echo "all ${#files[@]} files follow .clang-format"
