#!/usr/bin/env bash
# Writes a picture of every screen and dialog the demonstrations draw into
# <build>/screens/ (one sub-folder per demonstration), for looking at them.
# Runs each demonstration under Xvfb; one that fails is named at the end and
# makes the script fail, the others still write their pictures.
#
# Environment: BUILD_DIR (default build), BUILD_JOBS (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
# demonstration target, its folder in the build, and how it takes its output:
# "dir" a folder, "png" one picture file, "prefix" the start of its
# pictures' names, "prog" a folder and the program's
# folder (for its wait animation), "walk" the screen walk's test,
# which saves every window it walks (as the user first meets it) into the
# folder LEDRIX_SCREEN_PICTURES names.
demos=(
  "controls_demo tests/controls/widgets png"
  "forms_demo tests/controls/widgets dir"
  "dialogs_demo tests/controls/dialogs dir"
  "printdialogs_demo tests/controls/printdialogs dir"
  "print_screens_demo tests/print/screens dir"
  "dbupdate_demo tests/dbupdate/screens png"
  "dataselect_demo tests/dataselect/screens png"
  "dataselect_places_demo tests/dataselect/screens png"
  "bunsan_demo tests/dataselect/screens png"
  "new_data_demo tests/dataselect/screens png"
  "shared_data_demo tests/dataselect/screens prefix"
  "comm_screens_demo tests/comm/screens dir"
  "comm_cashbook_demo tests/comm/screens dir"
  "comm_meeting_demo tests/comm/screens dir"
  "comm_settings_demo tests/app/main prog"
  "wizard_demo tests/app/wizard dir"
  "app_screens_walk_tests tests/app/screens_walk walk"
)
targets=()
for demo in "${demos[@]}"; do
  read -r name _ _ <<<"$demo"
  targets+=("$name")
done
cmake --build "$build" -j "${BUILD_JOBS:-3}" --target "${targets[@]}"

build=$(cd "$build" && pwd)
out=$build/screens
# The toolkit's offscreen screen is 800 pixels wide unless told otherwise,
# which cuts the wider windows; this one holds every window at its own size.
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/scripts/offscreen-screen.json"
failed=()
for demo in "${demos[@]}"; do
  read -r name folder kind <<<"$demo"
  mkdir -p "$out/$name"
  if [ "$kind" = walk ]; then
    # Every window of the program, each started for real: minutes.
    if ! (cd "$out/$name" && LEDRIX_SCREEN_PICTURES=$out/$name timeout 1800 xvfb-run -a "$build/$folder/$name" \
          >"$out/$name/log.txt" 2>&1); then
      failed+=("$name")
    fi
    continue
  fi
  extra=()
  if [ "$kind" = dir ] || [ "$kind" = prog ]; then
    target=$out/$name
    [ "$kind" = prog ] && extra=("$build/src/app/main")
  elif [ "$kind" = prefix ]; then
    target=$out/$name/$name
  else
    target=$out/$name/$name.png
  fi
  if ! (cd "$out/$name" && timeout 300 xvfb-run -a "$build/$folder/$name" "$target" "${extra[@]}" >"$out/$name/log.txt" 2>&1); then
    failed+=("$name")
  fi
done
echo "pictures in $out:"
find "$out" -name '*.png' | sort
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed (see log.txt beside their pictures): ${failed[*]}" >&2
  exit 1
fi
