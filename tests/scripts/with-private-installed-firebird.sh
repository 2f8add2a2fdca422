#!/usr/bin/env bash
# Runs a command as root against a throw-away copy of the machine's installed
# Firebird 3 server, so that the server set-up's installed mode can run for
# real without changing this machine's own installation:
#
#     with-private-installed-firebird.sh COMMAND [ARGUMENTS...]
#
# The command runs in private mount, network and process namespaces where
# the server's settings (/etc/firebird, its systemd drop-ins under
# /etc/systemd/system), its security database and data
# (/var/lib/firebird), its plugins (where the file procedures go), its run,
# lock and log folders are copies in a temporary folder, bound over the
# originals; the loopback interface is the namespace's own, so the server's
# port 3050 is nobody else's. Whatever the command starts (the server, its
# guardian) ends with the namespace, and the copies are removed.
#
# A folder that is missing (the run folder before the server's first start)
# is made empty where the package itself would make it, and covered too.
#
# Exits 77 (skipped) when it cannot run here: not root, no unshare, or no
# installed Firebird 3 server.
set -euo pipefail

skip() {
    echo "skipped: $*" >&2
    exit 77
}

if [[ ${1:-} != --inside ]]; then
    [[ $# -gt 0 ]] || { echo "usage: $0 COMMAND [ARGUMENTS...]" >&2; exit 2; }
    [[ $(id -u) -eq 0 ]] || skip "needs root (private mount namespaces and the server's own user)"
    command -v unshare >/dev/null || skip "needs unshare (util-linux)"
    [[ -d /etc/firebird/3.0 && -d /var/lib/firebird/3.0 && -x /usr/sbin/firebird ]] ||
        skip "no installed Firebird 3 server (firebird3.0-server)"
    id firebird >/dev/null 2>&1 || skip "no firebird user (firebird3.0-server)"
    unshare -m -n -p -f --mount-proc --propagation private true 2>/dev/null ||
        skip "unshare cannot make private namespaces here"
    work=$(mktemp -d "${TMPDIR:-/tmp}/ledrix-installed-fb-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    status=0
    unshare -m -n -p -f --mount-proc --propagation private bash "$0" --inside "$work" "$@" || status=$?
    exit $status
fi

work=$2
shift 2
ip link set lo up
# Copies keep owners and modes: the server runs as firebird.
bind_copy() {
    local original=$1 copy=$work/copies$1
    mkdir -p "$(dirname "$copy")"
    if [[ -d $original ]]; then
        cp -a "$original" "$copy"
    else
        mkdir -p "$copy"
        chown firebird:firebird "$copy"
        chmod 0770 "$copy"
    fi
    [[ -d $original ]] || mkdir -p "$original"
    mount --bind "$copy" "$original"
}
bind_copy /etc/firebird
# The set-up confines the server's process with a systemd drop-in there.
bind_copy /etc/systemd/system
bind_copy /var/lib/firebird
bind_copy /var/log/firebird
# The set-up installs the server's file procedures among its plugins.
for plugins in /usr/lib/*/firebird/3.0/plugins /usr/lib/firebird/3.0/plugins; do
    [[ -d $plugins ]] && bind_copy "$plugins"
done
# Empty: the server's pid file and its lock tables start afresh.
for folder in /run/firebird3.0 /tmp/firebird; do
    mkdir -p "$work/copies$folder"
    chown firebird:firebird "$work/copies$folder"
    chmod 0770 "$work/copies$folder"
    mkdir -p "$folder"
    mount --bind "$work/copies$folder" "$folder"
done
# The copy starts with the users the package makes: a login an earlier
# set-up left in this machine's own security database would meet the
# command's first set-up as "another password". User statements go to the
# configured security database, here the copy bound over it.
security=/var/lib/firebird/3.0/system/security3.fdb
if [[ -f $security ]]; then
    # As the server's user (the statements on its input: the work folder
    # is root's alone), so that the lock files it leaves are the server's.
    printf 'DROP USER LEDRIX;\nCOMMIT;\n' |
        runuser -u firebird -- env -u FIREBIRD -u FIREBIRD_LOCK -u FIREBIRD_TMP isql-fb -q -user SYSDBA "$security" \
            >/dev/null 2>&1 || true
fi
export LEDRIX_PRIVATE_INSTALLED_FIREBIRD=1
"$@"
