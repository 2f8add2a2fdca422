#!/usr/bin/env bash
# Gives three low layers that lived inside higher folders top-level folders
# of their own, so that src/'s top-level folders alone read in layer order:
#
#     src/calc/tables     -> src/calctables    (target calctables)
#     src/controls/core   -> src/controlrules  (target controlrules)
#     src/print/metafile  -> src/metafile      (target metafile)
#
# and their tests with them (tests mirror src/). It moves the files with
# git mv, rewrites every include path, target name and folder name in the
# tracked files, and gives the moved tests their own executables.
#
#     bash scripts/move-layer-folders.sh
#
# Safe to run again, for example after a merge brought files or includes
# under the old names: what is already moved stays, what is left is moved,
# and the old names are rewritten wherever they still stand. It stages the
# moves and leaves the rest as changes of the working tree to commit.
set -euo pipefail
cd "$(dirname "$0")/.."

# Moves every tracked file under $1 to the same place under $2.
move_tree() {
  local from=$1 to=$2 file target
  [ -d "$from" ] || return 0
  while IFS= read -r -d '' file; do
    target=$to/${file#"$from"/}
    if [ -e "$target" ]; then
      echo "move-layer-folders: $file and $target both exist; merge them by hand" >&2
      exit 1
    fi
    mkdir -p "$(dirname "$target")"
    git mv "$file" "$target"
  done < <(git ls-files -z -- "$from")
  find "$from" -depth -type d -empty -delete 2>/dev/null || true
  if [ -d "$from" ]; then
    echo "move-layer-folders: $from still holds untracked files" >&2
  fi
}

move_tree src/calc/tables src/calctables
move_tree src/controls/core src/controlrules
move_tree src/print/metafile src/metafile
move_tree tests/calc/tables tests/calctables
move_tree tests/controls/core tests/controlrules
move_tree tests/print/metafile tests/metafile
if [ -e tests/calc/TestTaxContext.h ]; then
  git mv tests/calc/TestTaxContext.h tests/calctables/TestTaxContext.h
fi

# The old names wherever they still stand in tracked text: include paths
# and folder names, then target names (whole words only, so that other
# names that contain them stay), then the moved folders' own variables.
rewrite=(
  -e 's#calc/tables#calctables#g'
  -e 's#controls/core#controlrules#g'
  -e 's#print/metafile#metafile#g'
  -e 's#calc/TestTaxContext\.h#calctables/TestTaxContext.h#g'
  -e 's#\bcalc_tables\b#calctables#g'
  -e 's#\bcontrols_core\b#controlrules#g'
  -e 's#\bprint_metafile\b#metafile#g'
  -e 's#\bcalc_tables_sources\b#calctables_sources#g'
  -e 's#\bcontrols_core_sources\b#controlrules_sources#g'
  -e 's#\bprint_metafile_sources\b#metafile_sources#g'
  -e 's#\bprint_metafile_test_sources\b#metafile_test_sources#g'
  -e 's#\bprint_metafile_tests\b#metafile_tests#g'
)
old_names='calc/tables|controls/core|print/metafile|calc/TestTaxContext|calc_tables|controls_core|print_metafile'
# grep finding none of them (status 1) is the tree already rewritten.
git ls-files -z -- src tests bench cmake CMakeLists.txt README.md |
  { xargs -0 grep -lZ -E "$old_names" || [ $? -eq 123 ]; } |
  xargs -0 -r sed -i "${rewrite[@]}"

# The moved tests build as executables of their own; the folders they left
# no longer collect them.
sed -i 's#^\(file(GLOB calc_test_sources CONFIGURE_DEPENDS\) ${CMAKE_CURRENT_SOURCE_DIR}/tables/\*Test\.cpp$#\1#' \
  tests/calc/CMakeLists.txt
sed -i 's#^\# One executable for the calculations: the tables, and the engine.s folders$#\# One executable for the balance engine: its folders#' tests/calc/CMakeLists.txt
sed -i '/^file(GLOB controls_test_sources CONFIGURE_DEPENDS .*\/core\/\*Test\.cpp)$/,/^endif()$/d' \
  tests/controls/CMakeLists.txt
sed -i '/^add_subdirectory(metafile)$/d' tests/print/CMakeLists.txt

if [ ! -e tests/calctables/CMakeLists.txt ]; then
  cat >tests/calctables/CMakeLists.txt <<'EOF'
# The calculations' fixed tables and rules, without a database.
file(GLOB calctables_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
ledrix_test(calctables_tests SOURCES ${calctables_test_sources} DEPS calctables)
EOF
fi
if [ ! -e tests/controlrules/CMakeLists.txt ]; then
  cat >tests/controlrules/CMakeLists.txt <<'EOF'
# The controls' rules without windows.
file(GLOB controlrules_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
ledrix_test(controlrules_tests SOURCES ${controlrules_test_sources} DEPS controlrules calctables)
EOF
fi
git add tests/calctables/CMakeLists.txt tests/controlrules/CMakeLists.txt

# The moved test folders join the list, in layer order after platform.
if ! grep -qx 'add_subdirectory(calctables)' tests/CMakeLists.txt; then
  sed -i 's#^add_subdirectory(platform)$#add_subdirectory(platform)\nadd_subdirectory(calctables)\nadd_subdirectory(metafile)\nadd_subdirectory(controlrules)#' \
    tests/CMakeLists.txt
fi

echo "moved; review with git status, then commit"
