#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree a package is
# made of: every file a desktop needs is there, and the programs start from
# there and find their data beside them, not in the build tree.
# Usage: install-tree.sh BUILD_DIR
set -uo pipefail

build=$(cd "$1" && pwd)
id=org.dialoom.Dialoom
work=$(mktemp -d)
prefix=$work/prefix
status=0
pids=()

cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    status=1
}

need() {
    [ -s "$prefix/$1" ] || fail "$1 is not installed"
}

# Width and height of a PNG, from its IHDR chunk.
png_size() {
    local b
    read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3]))x$(((b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7]))"
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install" >&2
    exit 1
fi

# A clean user: no settings, no data directory yet, no data directory override.
run_env=(env -u DIALOOM_DATA_DIR HOME="$work/home" XDG_DATA_HOME="$work/home/data"
    XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/home/run" QT_QPA_PLATFORM=offscreen)
mkdir -p "$work/home/run" && chmod 700 "$work/home/run"

# Installed, with a man page, and no data path of the build tree compiled in.
installed() {
    local program=$1
    [ -x "$prefix/bin/$program" ] || { fail "bin/$program is not installed"; return 1; }
    need "share/man/man1/$program.1.gz"
    if [ -s "$prefix/share/man/man1/$program.1.gz" ]; then
        local warnings
        warnings=$(gzip -dc "$prefix/share/man/man1/$program.1.gz" | groff -man -ww -z -Tutf8 2>&1)
        [ -z "$warnings" ] || fail "man page of $program: $warnings"
    fi
    # Qt string literals are UTF-16: look at the 8- and the 16-bit strings.
    if { strings -a "$prefix/bin/$program" && strings -a -el "$prefix/bin/$program"; } |
        grep -F "$build/share/dialoom" >/dev/null; then
        fail "bin/$program has the build tree's data directory compiled in"
    fi
}

# A window program has started when it is still running after a while.
starts_window() {
    local program=$1
    installed "$program" || return
    "${run_env[@]}" "$prefix/bin/$program" >"$work/$program.log" 2>&1 &
    local pid=$!
    pids+=("$pid")
    sleep 3
    kill -0 "$pid" 2>/dev/null || fail "$program ended at start: $(cat "$work/$program.log")"
}

# A command line program starts, says something and ends well.
starts_command() {
    local program=$1
    shift
    installed "$program" || return
    local out
    out=$("${run_env[@]}" "$prefix/bin/$program" "$@" 2>&1) || fail "$program $*: $out"
    [ -n "$out" ] || fail "$program $* printed nothing"
}

# The delivered data, as built.
data=$prefix/share/dialoom
for file in "$build"/share/dialoom/*; do
    name=$(basename "$file")
    cmp -s "$file" "$data/$name" || fail "share/dialoom/$name is missing or differs from the build's"
done

# Menu entry, icons and metainfo, pointing at each other.
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
need "$desktop"
need "$metainfo"
need "share/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/$id.png
    need "$icon"
    [ ! -s "$prefix/$icon" ] || [ "$(png_size "$prefix/$icon")" = "${size}x${size}" ] ||
        fail "$icon is $(png_size "$prefix/$icon"), not ${size}x${size}"
done
if [ -s "$prefix/$desktop" ]; then
    exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/$desktop")
    [ -x "$prefix/bin/$exec_program" ] || fail "the menu entry starts '$exec_program', which is not in bin/"
    grep -qx "Icon=$id" "$prefix/$desktop" || fail "the menu entry's icon is not $id"
fi
[ ! -s "$prefix/$metainfo" ] || grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
need share/doc/dialoom/README.Debian
grep -qw dialout "$prefix/share/doc/dialoom/README.Debian" && grep -qw lp "$prefix/share/doc/dialoom/README.Debian" ||
    fail "README.Debian does not name the groups of the ports"

# The programs. The first start of dialoom seeds the user's data directory from
# the prefix: a file delivered only there must arrive with the others.
cp "$data/default.map" "$data/installed-only.map"
starts_window dialoom
starts_window linediag
starts_command dialoom-cli --version

seeded=$work/home/data/Dialoom
for _ in $(seq 1 60); do
    [ -f "$seeded/installed-only.map" ] && break
    sleep 0.5
done
if [ -f "$seeded/installed-only.map" ]; then
    for file in "$data"/*; do
        [ -e "$seeded/$(basename "$file")" ] || fail "$(basename "$file") was not seeded into the data directory"
    done
else
    fail "dialoom did not seed the data directory from $data: $(cat "$work/dialoom.log")"
fi

[ $status -eq 0 ] && echo "install tree complete in $prefix"
exit $status
