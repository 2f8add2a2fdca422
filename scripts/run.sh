#!/usr/bin/env bash
# Installs what is missing, builds the program and starts the conversion
# wizard on a demonstration installation of the accounting package.
#
# The first run lays the installation out under the user's data folders (the
# XDG folders the program reads) with the project's database tool:
#   <data home>/ledrix-demo/program/AppInfo.ini    application information
#   <config home>/ledrix-registry/                 registry store: the
#                                                  installed product 15.0.1
#   <data home>/norvel/ledrixzaimu/data/qhaccdef.fdb  system database 12.0.0
#                                                  with operator 20 "経理担当"
#   <data home>/norvel/ledrixzaimu/data/0001       corporation, 15.0.0
#   <data home>/norvel/ledrixzaimu/data/0002       medical corporation, 15.0.0
# (both with a year of journal entries and a row in the data list, whose
# other fixed areas up to DataListCnt stand blank as in an installation), and
# <data home>/norvel/ledrixzaimu/ini/Varimon.ini naming the output file.
# Every run installs the program from this build and source tree as an
# installation holds it: the program itself beside its AppInfo.ini
# (program/varimon-rendo, which finds its installation from its own
# place, so it runs by its path alone), the wait windows' animation
# (program/progress.avi), the update scripts the data updates read
# (<data home>/ledrix-demo/sql/), the web analysis's table templates
# (<data home>/ledrix-demo/init/) and the help pages that F1 opens
# (<data home>/ledrix-demo/help/).
# Later runs find <data home>/ledrix-demo/installed and reuse it all.
# Everything runs on the embedded engine in a Firebird root of its own
# (<data home>/ledrix/firebird); no server is needed.
#
# Environment: BUILD_DIR (default build), BUILD_TYPE for a new build folder
# (default Release), and the XDG variables.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
bash scripts/install-deps.sh

build=${BUILD_DIR:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}"
fi
cmake --build "$build" -j "${BUILD_JOBS:-3}" --target varimon-rendo ledrix-dbtool dbupdate_sql
build=$(cd "$build" && pwd)
program=$build/src/app/main/varimon-rendo
dbtool=$build/src/dbupdate/tool/ledrix-dbtool

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
# The documents folder as the program finds it: LEDRIX_DOCUMENTS or
# XDG_DOCUMENTS_DIR, else the desktop's folder settings (the last
# XDG_DOCUMENTS_DIR="$HOME/..." or "/..." line of user-dirs.dirs), else
# ~/Documents.
documents_folder() {
  local own=${LEDRIX_DOCUMENTS:-${XDG_DOCUMENTS_DIR:-}} line raw found=""
  if [ -n "$own" ]; then
    printf '%s\n' "$own"
    return
  fi
  local pattern='^[[:blank:]]*XDG_DOCUMENTS_DIR[[:blank:]]*=[[:blank:]]*"(([^"\\]|\\.)*)"'
  if [ -r "$config_home/user-dirs.dirs" ]; then
    while IFS= read -r line || [ -n "$line" ]; do
      [[ $line =~ $pattern ]] || continue
      raw=${BASH_REMATCH[1]}
      if [[ $raw == '$HOME' || $raw == '$HOME/'* ]]; then
        found=${HOME%/}$(sed 's/\\\(.\)/\1/g' <<<"${raw#'$HOME'}")
      elif [[ $raw == /* ]]; then
        found=$(sed 's/\\\(.\)/\1/g' <<<"$raw")
      fi
    done <"$config_home/user-dirs.dirs"
  fi
  printf '%s\n' "${found:-$HOME/Documents}"
}
documents=$(documents_folder)
while [ "${#documents}" -gt 1 ] && [ "${documents%/}" != "$documents" ]; do documents=${documents%/}; done
demo=$data_home/ledrix-demo
home_dir=$data_home/norvel/ledrixzaimu
data=$home_dir/data
# The Firebird root the program uses when FIREBIRD is not set, shared with
# the database tool.
export FIREBIRD=$data_home/ledrix/firebird
program_dir=$demo/program
output=$documents/norvel/ledrixzaimu/uchiwake.xml
# The product edition of the installed version, which names the data's
# version in the data list.
edition=15版
# The data list's fixed areas: as many as DataListCnt of AppInfo.ini below.
data_areas=120

# Text files of the installation are CP932.
write_cp932() { iconv -f UTF-8 -t CP932 > "$1"; }

install_demo() {
  # A data folder that an unfinished run of this script left is its own to
  # remove; any other is somebody's data and stays untouched.
  if [ -d "$data" ] && [ ! -f "$demo/installing" ]; then
    echo "run.sh: $data exists but was not made by this script; move it away to install the demonstration" >&2
    exit 1
  fi
  echo "Laying out the demonstration installation under $data_home"
  rm -rf "$data" "$program_dir"
  mkdir -p "$demo"
  touch "$demo/installing"
  mkdir -p "$program_dir" "$data" "$home_dir/ini" "$config_home/ledrix-registry"

  write_cp932 "$program_dir/AppInfo.ini" <<'INI'
[Application]
OEM=Ledrix
Since=2010-2026
RegKey=\SOFTWARE\NORVEL

[Zaimu]
AppName=qhzaimu
AppTitle=Ledrix財務
RegKey=LedrixZaimu
HomeDir=norvel\ledrixzaimu
ShareDir=ledrixzaimu
ServerDir=\ledrixzaimu\data
ServerTempDir=\ledrixzaimu\temp
DataDefFile=qhaccdef.fdb
DataFile=qhacc.fdb
DataBackupFile=qhacc.fbk
DataInitFile=acc%d.gbk
DataIniFile=qhacc.ini
DataListCnt=120

[VOrera]
DataDir=qhzview

[Navigore]
HomeDir=norvel\navigore

[Duzezuza]
DataDir=cb_data
DataBackupFile=qhcashbook.fbk
INI

  # The installer's record of the product: its name, version and the
  # edition name that labels data of that version.
  local hive=$config_home/ledrix-registry/HKEY_LOCAL_MACHINE.ini
  if ! grep -qi '^\[SOFTWARE\\NORVEL\\LedrixZaimu15' "$hive" 2>/dev/null; then
    printf '\r\n[SOFTWARE\\NORVEL\\LedrixZaimu15_0]\r\nProduct=sz:"Ledrix財務"\r\nVersion=sz:"15.0.1"\r\nType=sz:"%s"\r\n' "$edition" |
      iconv -f UTF-8 -t CP932 >> "$hive"
  fi

  local sql=(--sql "$build/sql")
  "$dbtool" system "$data" --to 12.0.0 "${sql[@]}"
  "$dbtool" areas "$data" --count "$data_areas"
  LEDRIX_OPERATOR_PASSWORD=demo "$dbtool" operator "$data" --code 20 --name "経理担当"
  "$dbtool" company "$data/0001" --kind corporation --to 15.0.0 --name "株式会社デモ商事" "${sql[@]}"
  "$dbtool" company "$data/0002" --kind medical --to 15.0.0 --name "医療法人社団デモ会" "${sql[@]}"
  for rec in 1 2; do
    "$dbtool" journal "$data/000$rec" --entries 20
    "$dbtool" register "$data" --data "$data/000$rec" --rec "$rec" --program "$program_dir"
  done

  mkdir -p "$(dirname "$output")"
  printf '[UTIWAKESYO]\r\nEXPORTFILE=%s\r\n' "$output" | write_cp932 "$home_dir/ini/Varimon.ini"
  mv "$demo/installing" "$demo/installed"
}

[ -f "$demo/installed" ] || install_demo
# What the installation keeps in and beside the program folder comes from
# this build on every run. The program is a copy (install replaces the
# file, so a running copy keeps its own): the program finds its folder
# through its own file, which a link would point back into the build.
install -m 0755 "$program" "$program_dir/varimon-rendo"
cp "$build/src/app/main/progress.avi" "$program_dir/"
rm -rf "$demo/sql"
cp -R "$build/sql" "$demo/sql"
mkdir -p "$demo/init"
cp "$source_dir"/src/comm/webanalysis/init/*.sql "$demo/init/"
rm -rf "$demo/help"
cp -R "$source_dir/src/app/main/help" "$demo/help"
echo "Log on as operator 20 with the password demo; the file is written to $output"
exec "$program_dir/varimon-rendo" "$@"
