#!/usr/bin/env bash
# Sets up the server side of the program's client/server mode, on the server
# machine, in one run:
#   - the database user the program logs in as (default LEDRIX) and its
#     right to create databases (new company data), nothing more: no
#     administrator role (a mapping to it that an earlier set-up made is
#     removed); the data it works on is its own (databases it created);
#   - the server's file procedures: the module built from this source tree,
#     installed into the server's plugins/udr with its setting
#     (ledrix_fileproc.conf: the system database whose folder is the only
#     place the procedures may touch), and declared in the system database;
#   - the server's data folder (the ServerDir of the installation's
#     AppInfo.ini, given on the command line) with the system database and
#     the company data in it: moved there from a stand-alone data folder
#     (--from), their data-list rows pointed at the server's paths;
#   - the server's own confinement of databases to that folder and its data
#     places (DatabaseAccess = Restrict in the server's firebird.conf):
#     creating or attaching a database anywhere else is refused;
#   - for the installed server under systemd, a drop-in that lets the
#     server's process write only in its own folders and the data folders
#     (a service backup writes its file as the server's user, which the
#     engine does not confine); where the machine does not run systemd the
#     drop-in is never read, and the script says so on every run.
#
#     sudo bash scripts/setup-firebird-server.sh [--from FOLDER] SERVER_DIR
#
# Options:
#   --from FOLDER           a stand-alone data folder (its qhaccdef.fdb and
#                           the company folders its data list names) to
#                           move into SERVER_DIR
#   --user NAME             the database user (default LEDRIX)
#   --password-file FILE    read the password from FILE (mode 0600 or
#                           stricter); without it the password is read from
#                           standard input, with a prompt on a terminal
#   --build FOLDER          the build folder of this source tree (default
#                           build); the module is built there
#   --module FILE           a module built already (libledrix_fileproc.so)
#   --listen ADDRESS        the address the installed server listens on for
#                           the workstations (RemoteBindAddress; Debian's
#                           default is localhost, this machine only); the
#                           server is restarted when it changes
#   --root FOLDER --port N  a Firebird root of the script's own instead of
#                           the installed server: laid out when missing
#                           (SuperClassic, 127.0.0.1 on port N, a security
#                           database of its own); its server is started
#                           with FIREBIRD=FOLDER /usr/sbin/firebird
# Without SERVER_DIR only the database user is set up.
#
# The password never appears on a command line: statements that carry it go
# to a file only this account can read, removed when the script ends, and
# tools get it through ISC_PASSWORD. A user that exists already must log in
# with the password given (checked through the running server) or nothing
# is changed. Every step looks first and changes only what is missing, so a
# second run changes nothing. The workstations keep the password in their
# own settings (see the last lines this script prints).
#
# The installed server is started and restarted through its service
# (service firebird3.0 ...: systemd's unit where systemd runs, Debian's init
# script where it does not).
#
# Environment: LEDRIX_FIREBIRD_BIN, the folders of the Firebird tools and
# server (default /usr/bin:/usr/sbin).
set -euo pipefail

script_dir=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$script_dir")
me=$(basename "$0")

fail() {
    echo "$me: $*" >&2
    exit 1
}
usage() {
    echo "usage: $me [--from FOLDER] [--user NAME] [--password-file FILE] [--build FOLDER] [--module FILE]" >&2
    echo "       [--listen ADDRESS | --root FOLDER --port N] [SERVER_DIR]" >&2
    exit 2
}

listen="" from="" user=LEDRIX password_file="" build="$source_dir/build" module="" root="" port="" server_dir=""
while [[ $# -gt 0 ]]; do
    case $1 in
    --from) from=${2:?}; shift 2 ;;
    --user) user=${2:?}; shift 2 ;;
    --password-file) password_file=${2:?}; shift 2 ;;
    --build) build=${2:?}; shift 2 ;;
    --module) module=${2:?}; shift 2 ;;
    --listen) listen=${2:?}; shift 2 ;;
    --root) root=${2:?}; shift 2 ;;
    --port) port=${2:?}; shift 2 ;;
    -h | --help) usage ;;
    -*) echo "$me: unknown option $1" >&2; usage ;;
    *) [[ -z $server_dir ]] || usage; server_dir=$1; shift ;;
    esac
done
[[ $user =~ ^[A-Za-z][A-Za-z0-9_]*$ ]] || fail "the user name may hold letters, digits and _ only: $user"
user=${user^^}
if [[ -n $root || -n $port ]]; then
    [[ -n $root && $port =~ ^[0-9]+$ ]] || fail "--root and --port go together (a folder and a port number)"
fi
[[ -z $listen || -z $root ]] || fail "--listen is for the installed server; --port names the own root's"
[[ -z $listen || $listen =~ ^[A-Za-z0-9.:-]+$ ]] || fail "not an address: $listen"
[[ -z $server_dir || $server_dir == /* ]] || fail "the server's data folder must be an absolute path: $server_dir"
[[ -z $from || -n $server_dir ]] || fail "--from needs the server's data folder"
server_dir=${server_dir%/}

# --- what must be there before anything changes ---------------------------

bin_path=${LEDRIX_FIREBIRD_BIN:-/usr/bin:/usr/sbin}
find_tool() { PATH=$bin_path command -v "$1" || true; }
isql=$(find_tool isql-fb)
fbsvcmgr=$(find_tool fbsvcmgr)
server_bin=$(find_tool firebird)
[[ -n $isql && -n $fbsvcmgr ]] ||
    fail "the Firebird tools are not installed (isql-fb, fbsvcmgr): apt-get install firebird3.0-utils; nothing was changed"
[[ -n $server_bin ]] ||
    fail "the Firebird 3 server is not installed (firebird): apt-get install firebird3.0-server; nothing was changed"

installed_root=""
for candidate in /usr/lib/*/firebird/3.0 /usr/lib/firebird/3.0; do
    [[ -d $candidate/plugins && -d $candidate/intl ]] && installed_root=$candidate && break
done
[[ -n $installed_root ]] || fail "no installed Firebird 3 root (plugins/, intl/) under /usr/lib; nothing was changed"

# The folder the server's user reaches the data through: every folder above
# it must let that user pass, or the server cannot open what is moved there.
# The address the installed server answers on: the one it listens on when
# that is a single address, else this machine's loopback.
installed_host() {
    local bind
    bind=$(sed -n 's/^[[:space:]]*RemoteBindAddress[[:space:]]*=[[:space:]]*\([^[:space:]#]*\).*/\1/p' \
        /etc/firebird/3.0/firebird.conf 2>/dev/null | tail -n 1 || true)
    case $bind in
    "" | 0.0.0.0 | :: | localhost) echo localhost ;;
    *:*) echo "[$bind]" ;;
    *) echo "$bind" ;;
    esac
}
firebird_can_reach() {
    local folder=$1
    while [[ ! -e $folder ]]; do folder=$(dirname "$folder"); done
    runuser -u firebird -- test -x "$folder"
}

if [[ -n $root ]]; then
    root=$(realpath -m "$root")
    host="127.0.0.1/$port"
    udr_dir=$root/plugins/udr
else
    host=$(installed_host)
    udr_dir=$installed_root/plugins/udr
    [[ $(id -u) -eq 0 ]] || fail "run it as root (the server's files and folders belong to the server); nothing was changed"
    sysdba_file=/etc/firebird/3.0/SYSDBA.password
    [[ -r $sysdba_file ]] || fail "cannot read $sysdba_file (the server's administrator password); nothing was changed"
    # The tools must reach the installed server as any client on this
    # machine does, not a Firebird root a shell of the program left named.
    unset FIREBIRD FIREBIRD_LOCK FIREBIRD_TMP
    if [[ -n $server_dir ]]; then
        id firebird >/dev/null 2>&1 || fail "no user firebird: is firebird3.0-server installed? nothing was changed"
        firebird_can_reach "$server_dir" ||
            fail "the server's user firebird cannot reach $server_dir (a folder above it is closed to others); nothing was changed"
    fi
fi

if [[ -n $from ]]; then
    from=$(realpath -m "$from")
    [[ -f $server_dir/qhaccdef.fdb || -f $from/qhaccdef.fdb ]] ||
        fail "no system database qhaccdef.fdb in $from; nothing was changed"
fi
if [[ -n $server_dir && ! -f $server_dir/qhaccdef.fdb && -z $from ]]; then
    fail "$server_dir holds no system database: name the stand-alone data to move there with --from; nothing was changed"
fi

umask 077
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The password: from a file only its owner reads, or standard input.
if [[ -n $password_file ]]; then
    [[ -f $password_file ]] || fail "no password file $password_file"
    mode=$(stat -c %a "$password_file")
    (( (8#$mode & 8#077) == 0 )) || fail "$password_file may be read by others (mode $mode): chmod 600 it"
    IFS= read -r password <"$password_file" || true
elif [[ -t 0 ]]; then
    IFS= read -rs -p "Password of the database user $user: " password; echo >&2
    IFS= read -rs -p "The same again: " again; echo >&2
    [[ $password == "$again" ]] || fail "the two passwords differ; nothing was changed"
else
    IFS= read -r password || true
fi
[[ -n $password ]] || fail "no password was given; nothing was changed"
[[ $password != *$'\n'* && $password != *$'\r'* ]] || fail "the password must be one line"

# --- the database tools ---------------------------------------------------

# Runs isql-fb on a script file as the server's administrator: through the
# installed server, or on the own root's engine (SuperClassic shares the
# files with a running server of the same root).
admin_isql() {
    local database=$1 file=$2
    if [[ -n $root ]]; then
        FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp ISC_USER=SYSDBA ISC_PASSWORD= \
            "$isql" -q -b -ch UTF8 -i "$file" "$database"
    else
        local sysdba_password
        sysdba_password=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$sysdba_file")
        ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password "$isql" -q -b -ch UTF8 -i "$file" "$host:$database"
    fi
}
# The output of one query, its rows trimmed.
admin_query() {
    local database=$1 sql=$2
    printf 'SET HEADING OFF;\n%s\n' "$sql" >"$work/query.sql"
    admin_isql "$database" "$work/query.sql" | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d'
}
sql_text() { printf "'%s'" "${1//\'/\'\'}"; }

# Builds as the owner of the source tree: run with sudo, a build as root
# would leave files in the build folder its owner can no longer replace.
as_builder() {
    local owner
    owner=$(stat -c %U "$source_dir")
    if [[ $(id -u) -eq 0 && $owner != root ]]; then
        (umask 022 && runuser -u "$owner" -- "$@")
    else
        (umask 022 && "$@")
    fi
}

changed=0
did() {
    echo "$*"
    changed=1
}

# --- the server root ------------------------------------------------------

if [[ -n $root ]]; then
    if [[ ! -f $root/firebird.conf ]]; then
        dbtool=$build/src/dbupdate/tool/ledrix-dbtool
        [[ -x $dbtool ]] || as_builder cmake --build "$build" --target ledrix-dbtool >/dev/null
        "$dbtool" root "$root" --port "$port"
        did "laid out the Firebird root $root (server on 127.0.0.1, port $port)"
    fi
    security_db=$root/security3.fdb
    fresh_security=0
    if [[ ! -f $security_db ]]; then
        fresh_security=1
        printf "CREATE DATABASE %s USER 'SYSDBA';\n" "$(sql_text "$security_db")" >"$work/security.sql"
        FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp "$isql" -q -b -i "$work/security.sql"
        did "created the security database $security_db"
    fi
    admin_db=$security_db
fi

server_answers() {
    ISC_USER=$1 ISC_PASSWORD=$2 "$fbsvcmgr" "$host:service_mgr" -info_server_version >/dev/null 2>&1
}
# How the server this set-up talks to is started, the same on every run
# that finds it stopped: the own root's by whoever runs it, in the
# foreground; the installed one through its service.
start_line() {
    if [[ -n $root ]]; then
        echo "FIREBIRD=$root $server_bin"
    else
        echo "service firebird3.0 start"
    fi
}

# Whether the user exists: asked of the security database (own root) or of
# the server (installed).
if [[ -n $root && $fresh_security -eq 1 ]]; then
    # A new security database holds no users (nor their tables, which the
    # first CREATE USER makes).
    exists=0
elif [[ -n $root ]]; then
    exists=$(admin_query "$admin_db" "SELECT COUNT(*) FROM SEC\$USERS WHERE SEC\$USER_NAME = '$user';")
else
    admin_db=${server_dir:+$server_dir/qhaccdef.fdb}
    sysdba_password=$(sed -n 's/^ISC_PASSWORD="\{0,1\}\([^"]*\)"\{0,1\}$/\1/p' "$sysdba_file")
    server_answers SYSDBA "$sysdba_password" ||
        fail "the installed Firebird server does not answer: start it with $(start_line) and run this again; nothing was changed"
    if ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password "$fbsvcmgr" "$host:service_mgr" -action_display_user \
        -sec_username "$user" 2>/dev/null | grep -qi "^$user\b\|Login *$user"; then
        exists=1
    else
        exists=0
    fi
fi
if [[ $exists -ne 0 ]] && ! server_answers "$user" "$password"; then
    # The tool's lines folded into one, so that the start line reads as a
    # sentence after them.
    refusal=$(ISC_USER=$user ISC_PASSWORD=$password "$fbsvcmgr" "$host:service_mgr" -info_server_version 2>&1 |
        tr -s '\n' ' ' || true)
    refusal=${refusal% }
    if grep -qi "password" <<<"$refusal"; then
        fail "the password does not log $user in (the user exists with another password); nothing was changed"
    fi
    fail "cannot check the password of $user: the server at $host does not answer ($refusal); start it with $(start_line) and run this again; nothing was changed"
fi

# --- the data folder --------------------------------------------------------

owner_of_server() {
    [[ -z $root ]] && id firebird >/dev/null 2>&1 && chown -R firebird:firebird "$@"
    return 0
}

if [[ -n $server_dir ]]; then
    if [[ ! -d $server_dir ]]; then
        # Folders above it open to pass through (the server's user must),
        # the data folder itself the server's alone.
        (umask 022 && mkdir -p "$server_dir")
        chmod 0770 "$server_dir"
        owner_of_server "$server_dir"
        did "made the server's data folder $server_dir"
    fi
    if [[ ! -f $server_dir/qhaccdef.fdb ]]; then
        # Everything in the stand-alone folder moves (the company folders
        # lie below it); the data list's rows are pointed at the server's
        # paths further down. Nothing moves when any name is taken.
        for entry in "$from"/*; do
            [[ -e $entry ]] || continue
            target=$server_dir/$(basename "$entry")
            [[ ! -e $target ]] || fail "$target exists already; move it away first"
        done
        for entry in "$from"/*; do
            [[ -e $entry ]] || continue
            mv "$entry" "$server_dir/"
        done
        owner_of_server "$server_dir"
        did "moved the data of $from into $server_dir"
    fi
fi

# --- the user and its rights ------------------------------------------------

if [[ -z $root ]]; then
    [[ -n $admin_db ]] || fail "the installed server needs the server's data folder (SERVER_DIR) to set up the user"
fi
if [[ $exists -eq 0 ]]; then
    printf 'CREATE USER %s PASSWORD %s USING PLUGIN Srp;\nCOMMIT;\n' "$user" "$(sql_text "$password")" >"$work/user.sql"
    admin_isql "$admin_db" "$work/user.sql"
    did "created the database user $user"
fi
creator=$(admin_query "$admin_db" \
    "SELECT COUNT(*) FROM SEC\$DB_CREATORS WHERE SEC\$USER = '$user' AND SEC\$USER_TYPE = 8;" 2>/dev/null || echo 0)
if [[ $creator == 0 ]]; then
    printf 'GRANT CREATE DATABASE TO USER %s;\nCOMMIT;\n' "$user" >"$work/grant.sql"
    admin_isql "$admin_db" "$work/grant.sql"
    did "allowed $user to create databases"
fi
# The workstations keep the password: the login must not be the server's
# administrator, which could create, drop and back up databases anywhere.
mapping=$(admin_query "$admin_db" \
    "SELECT COUNT(*) FROM SEC\$GLOBAL_AUTH_MAPPING WHERE SEC\$MAP_NAME = '${user}_ADMIN';")
if [[ $mapping != 0 ]]; then
    printf 'DROP GLOBAL MAPPING %s_ADMIN;\nCOMMIT;\n' "$user" >"$work/mapping.sql"
    admin_isql "$admin_db" "$work/mapping.sql"
    did "removed the mapping of $user to the server's administrator role"
fi

# --- the file procedures ------------------------------------------------------

if [[ -n $server_dir ]]; then
    if [[ -z $module ]]; then
        module=$build/src/fileproc/libledrix_fileproc.so
        if [[ ! -f $build/CMakeCache.txt ]]; then
            as_builder cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
        fi
        as_builder cmake --build "$build" --target ledrix_fileproc >/dev/null
    fi
    [[ -f $module ]] || fail "no module at $module"
    # Open to the server's user, which loads the module from there.
    (umask 022 && mkdir -p "$udr_dir")
    installed_module=$udr_dir/libledrix_fileproc.so
    if ! cmp -s "$module" "$installed_module"; then
        # Beside it and renamed over it: a running server has the old one
        # mapped, and writing into that file would pull its code away.
        cp "$module" "$installed_module.new"
        chmod 0644 "$installed_module.new"
        mv "$installed_module.new" "$installed_module"
        did "installed the file procedures into $udr_dir"
    fi
    setting="# Written by the program: the data root of the server's file procedures is this database's folder.
SystemDatabase = $server_dir/qhaccdef.fdb"
    if [[ ! -f $udr_dir/ledrix_fileproc.conf || $(cat "$udr_dir/ledrix_fileproc.conf") != "$setting" ]]; then
        printf '%s\n' "$setting" >"$udr_dir/ledrix_fileproc.conf.new"
        chmod 0644 "$udr_dir/ledrix_fileproc.conf.new"
        mv "$udr_dir/ledrix_fileproc.conf.new" "$udr_dir/ledrix_fileproc.conf"
        did "set the file procedures' data root to $server_dir"
    fi
    declared=$(admin_query "$server_dir/qhaccdef.fdb" \
        "SELECT COUNT(*) FROM RDB\$PROCEDURES WHERE RDB\$PROCEDURE_NAME IN ('FILEOPERATION', 'DIRECTORYTEST', 'LONGTOSHORTFILENAME') AND RDB\$ENGINE_NAME = 'UDR';")
    if [[ $declared != 3 ]]; then
        admin_isql "$server_dir/qhaccdef.fdb" "$source_dir/src/fileproc/declare-file-procedures.sql"
        did "declared the file procedures in $server_dir/qhaccdef.fdb"
    fi

    # --- the data list's paths ----------------------------------------------
    if [[ -n $from ]]; then
        old=$(sql_text "$from/")
        new=$(sql_text "$server_dir/")
        moved=$(admin_query "$server_dir/qhaccdef.fdb" \
            "SELECT COUNT(*) FROM DATALIST WHERE PASNAME STARTING WITH $old;")
        if [[ $moved != 0 ]]; then
            printf 'UPDATE DATALIST SET PASNAME = %s || SUBSTRING(PASNAME FROM %d) WHERE PASNAME STARTING WITH %s;\nCOMMIT;\n' \
                "$new" $((${#from} + 2)) "$old" >"$work/paths.sql"
            admin_isql "$server_dir/qhaccdef.fdb" "$work/paths.sql"
            did "pointed $moved data-list rows at $server_dir"
        fi
        # Books registered from elsewhere (an office's own folder beside
        # its papers) did not move with the folder: the server cannot reach
        # them, and the workstations would list them at this machine's
        # path. They stay as they are, named with what to do.
        admin_query "$server_dir/qhaccdef.fdb" \
            "SELECT 'data-list row ' || REC || ' (' || TRIM(COALESCE(SHOUGOU, '')) || '): its books at ' || TRIM(PASNAME)
             FROM DATALIST WHERE TRIM(COALESCE(PASNAME, '')) <> '' AND COALESCE(NETDRIVE, 0) = 0
             AND PASNAME NOT STARTING WITH $new ORDER BY REC;" |
            while IFS= read -r row; do
                echo "$row lie outside $from and were not moved; the workstations cannot open them there (the README's client/server part says how to bring them onto the server)" >&2
            done
    fi
fi

# --- the server's settings ---------------------------------------------------

# Sets NAME = VALUE in the server's firebird.conf when it says otherwise;
# answers whether it changed.
set_server_setting() {
    local conf=$1 name=$2 value=$3
    grep -qxF "$name = $value" "$conf" && return 1
    sed -i -e "/^[[:space:]]*$name[[:space:]]*=/d" "$conf"
    echo "$name = $value" >>"$conf"
}
if [[ -n $root ]]; then
    server_conf=$root/firebird.conf
else
    server_conf=/etc/firebird/3.0/firebird.conf
fi
restart=0

# The engine compares a database's real path with these folders part by
# part: the data folder and its numbered data places beside it, where the
# program keeps company data. Folders another Restrict line names stay.
if [[ -n $server_dir ]]; then
    data_dir=$(realpath -m "$server_dir")
    folders=("$data_dir")
    for n in $(seq -w 1 99); do folders+=("$data_dir$n"); done
    current=$(sed -n 's/^[[:space:]]*DatabaseAccess[[:space:]]*=[[:space:]]*//p' "$server_conf" | tail -n 1)
    if [[ $current =~ ^[Rr]estrict[[:space:]]+(.*)$ ]]; then
        declare -A listed=()
        for folder in "${folders[@]}"; do listed[$folder]=1; done
        IFS=';' read -ra kept <<<"${BASH_REMATCH[1]}"
        for folder in "${kept[@]}"; do
            folder=$(sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$folder")
            [[ -z $folder || -n ${listed[$folder]:-} ]] || folders+=("$folder")
        done
    fi
    if set_server_setting "$server_conf" DatabaseAccess "Restrict $(IFS=';' && echo "${folders[*]}")"; then
        restart=1
        did "confined the server's databases to $server_dir and its data places"
    fi
fi

if [[ -n $listen ]] && set_server_setting "$server_conf" RemoteBindAddress "$listen"; then
    restart=1
    did "the server listens on $listen"
fi

# Under systemd the installed server's process may write only in its own
# folders and the data folders: the engine confines databases, but a
# service backup writes its file wherever the server's user may write.
if [[ -z $root && -n $server_dir ]]; then
    dropin_dir=/etc/systemd/system/firebird3.0.service.d
    # The data places lie beside the data folder, and making one writes in
    # the folder above it: that folder, unless it is the file system's root.
    data_parent=$(dirname "$data_dir")
    [[ $data_parent != / ]] || data_parent=$data_dir
    dropin="# Written by the program's server set-up: the server writes only in its own folders and the data folders.
[Service]
ProtectSystem=strict
ProtectHome=yes
PrivateTmp=yes
ReadWritePaths=/var/lib/firebird /var/log/firebird -/run/firebird3.0 $data_parent"
    if [[ ! -f $dropin_dir/ledrix-confine.conf || $(cat "$dropin_dir/ledrix-confine.conf") != "$dropin" ]]; then
        (umask 022 && mkdir -p "$dropin_dir")
        printf '%s\n' "$dropin" >"$dropin_dir/ledrix-confine.conf.new"
        chmod 0644 "$dropin_dir/ledrix-confine.conf.new"
        mv "$dropin_dir/ledrix-confine.conf.new" "$dropin_dir/ledrix-confine.conf"
        [[ ! -d /run/systemd/system ]] || systemctl daemon-reload
        restart=1
        if [[ -d /run/systemd/system ]]; then
            did "kept the server's process from writing outside its folders and $server_dir (systemd drop-in)"
        else
            did "wrote the systemd drop-in that keeps the server's process in its folders, for a start under systemd"
        fi
    fi
fi

if [[ $restart -eq 1 && -z $root ]]; then
    service firebird3.0 restart >/dev/null || fail "the server did not restart after its settings changed"
    # The service returns once the guardian runs; the server itself
    # listens a moment later, on the address it was given.
    host=$(installed_host)
    for _ in $(seq 1 300); do
        server_answers SYSDBA "$sysdba_password" && break
        sleep 0.1
    done
    server_answers SYSDBA "$sysdba_password" || fail "the server does not answer after the restart"
fi
# The own root's server is started and stopped by whoever runs it, not by
# this script: say whether one answers there and what the settings need.
if [[ -n $root ]]; then
    if server_answers "$user" "$password"; then
        if [[ $restart -eq 1 ]]; then
            echo "the server running on $root holds the changed settings from its next start: stop it and start it again"
        fi
    else
        echo "no server runs on $root (127.0.0.1, port $port): start it with $(start_line)"
    fi
fi

if [[ $changed -eq 0 ]]; then
    echo "Nothing to change: the server is set up."
fi
# Without systemd nothing reads the drop-in: the office is told on every
# run, since the gap stays as long as the server runs so.
if [[ -z $root && -n $server_dir && ! -d /run/systemd/system ]]; then
    cat <<EOF

NOT CONFINED: this machine does not run systemd, so the server's process is NOT kept
from writing outside its folders (the set-up's systemd drop-in,
$dropin_dir/ledrix-confine.conf, is never read). A service backup
that a workstation's login asks for is written as the user firebird, wherever that
user may write: /tmp, the server's own folders (/var/lib/firebird, its security
database among them) and the data. What the office can do: run this server on a
machine started by systemd (Debian's default) and run this set-up again; until then
give the login's password only to the office's own workstations, and keep no file
that the user firebird may write and nobody may lose.
EOF
fi
host_line="<this server's name or address>"
[[ -z $root ]] || host_line+="/$port"
folder_line=${server_dir:-"<the server's data folder>"}
cat <<EOF

On each workstation, in the program's settings file (<data home>/norvel/ledrixzaimu/qhzaimu.ini,
where <data home> is \$XDG_DATA_HOME or ~/.local/share), section [SERVER]:
    HOSTNAME=$host_line
    SYSDIR=$folder_line
    USER=$user
    PASSWORD=<the password given here>
and in section [APPLICATION] (the client/server mode the logon box offers first):
    CONNECT=1
The program opens the server's data folder named by ServerDir in section [Zaimu] of the
installation's AppInfo.ini (by default /ledrixzaimu/data); where that is another folder, set
    ServerDir=$folder_line
EOF
