#!/usr/bin/env bash
# tools/setup.sh, copied into a scratch folder laid out like the project with a tiny CMake project:
# a build/ made with another generator is taken over for Ninja, a build/ without its cache is
# configured again, a second set-up waits for the first, and a missing package is named, with why
# root is needed, before sudo is asked or instead of it. A fake dpkg-query on PATH reports the
# packages; fake sudo and apt-get only record that they were called.
# Usage: tst_setup.sh SOURCE_DIR
set -uo pipefail
source_dir=$1
scratch=$(mktemp -d -t tst_setup.XXXXXX) || exit 1
trap 'rm -rf "$scratch"' EXIT
# ctest ends a test past its time with SIGKILL to it and all its descendants, so no trap runs
# then. A watcher forked off into a session of its own removes the scratch folder when this
# script's end of the pipe closes, however the script ends.
exec {watch}> >(exec setsid -f bash -c 'cat >/dev/null; rm -rf "$1"' watcher "$scratch" >/dev/null 2>&1)
failures=0

fail()
{
    echo "FAIL: $row: $*"
    echo "--- output of setup.sh:"
    cat "$scratch/out"
    echo "---"
    failures=$((failures + 1))
}

# The project: tools/setup.sh and a CMake project whose build writes build/built.txt. With
# SETUP_GATE set, that build step creates the file $SETUP_STARTED and waits for the gate lock: a
# set-up that stays in its build while a row starts another. A file cannot be missed the way a
# line read with a timeout can, whenever the test gets the processor.
project=$scratch/project
mkdir -p "$project/tools"
cp "$source_dir/tools/setup.sh" "$project/tools/"
cat >"$project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(scratch LANGUAGES NONE)
add_custom_command(OUTPUT built.txt
    COMMAND sh ${CMAKE_SOURCE_DIR}/gate.sh
    COMMAND ${CMAKE_COMMAND} -E touch built.txt)
add_custom_target(built ALL DEPENDS built.txt)
EOF
cat >"$project/gate.sh" <<'EOF'
[ -z "${SETUP_GATE:-}" ] || { : >"$SETUP_STARTED" && flock "$SETUP_GATE" true; }
EOF

# Fakes. dpkg-query: every package asked about is installed except those in $MISSING_PACKAGES.
fakes=$scratch/fakes
mkdir -p "$fakes" "$scratch/log"
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/bash
for arg; do
    case $arg in -*) continue ;; esac
    [[ " ${MISSING_PACKAGES:-} " == *" $arg "* ]] || echo "$arg install ok installed"
done
EOF
for tool in sudo apt-get; do
    printf '#!/bin/bash\necho "[%s $*]" >&2\necho "%s $*" >>%q\nexit 1\n' \
        "$tool" "$tool" "$scratch/log/calls" >"$fakes/$tool"
done
chmod 755 "$fakes"/*

# A PATH with only what setup.sh needs before installing: no sudo unless a row adds it.
plain=$scratch/plain
mkdir -p "$plain"
for tool in bash env dirname mkdir flock awk grep id; do
    ln -s "$(command -v "$tool")" "$plain/$tool"
done
ln -s "$fakes/dpkg-query" "$fakes/apt-get" "$plain/"
with_sudo=$scratch/with_sudo
cp -a "$plain" "$with_sudo"
ln -s "$fakes/sudo" "$with_sudo/"

# Another user where the test runs as root; the scratch folder is then made readable for it.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    chmod -R a+rX "$scratch" && chmod a+w "$scratch/log"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! "${as_user[@]}" test -x "$project/tools/setup.sh" 2>/dev/null; then
        echo "SKIP: the rows of a user who is not root: cannot run setup.sh as uid 65534 here"
        as_user=(skip)
    fi
fi

run_setup() # PATH, missing packages, then the command prefix (another user or none)
{
    local path=$1 missing=$2
    shift 2
    rm -f "$scratch/log/calls"
    "$@" /usr/bin/env PATH="$path" MISSING_PACKAGES="$missing" "$project/tools/setup.sh" >"$scratch/out" 2>&1
    status=$?
    calls=$(cat "$scratch/log/calls" 2>/dev/null)
}

row="a build/ configured with Unix Makefiles is configured again for Ninja and built"
cmake -S "$project" -B "$project/build" -G "Unix Makefiles" >/dev/null || exit 1
mkdir -p "$project/build/bin" && touch "$project/build/bin/kept"
run_setup "$fakes:$PATH" ""
if [ "$status" -ne 0 ]; then
    fail "status $status"
elif ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$project/build/CMakeCache.txt"; then
    fail "the cache does not name Ninja"
elif [ ! -f "$project/build/built.txt" ] || [ -f "$project/build/Makefile" ]; then
    fail "not built by Ninja, or the Makefile is still there"
elif [ ! -f "$project/build/bin/kept" ]; then
    fail "the program folder's files were removed"
fi

row="a build/ without its cache is configured again and built"
rm -f "$project/build/CMakeCache.txt" "$project/build/built.txt"
run_setup "$fakes:$PATH" ""
if [ "$status" -ne 0 ]; then
    fail "status $status"
elif [ ! -f "$project/build/CMakeCache.txt" ] || [ ! -f "$project/build/built.txt" ]; then
    fail "not configured, or not built"
fi

row="two set-ups at once: the second says that it waits, waits for the first, and both succeed"
rm -f "$project/build/built.txt"
exec {gate}>"$scratch/gate"
flock "$gate"
setup_gated() # NAME: a set-up in the background whose build creates NAME.started and waits at the gate
{
    SETUP_GATE=$scratch/gate SETUP_STARTED=$scratch/$1.started PATH="$fakes:$PATH" \
        "$project/tools/setup.sh" >"$scratch/out.$1" 2>&1 {gate}>&- &
}
await() # SET-UP, PID, WHAT, COMMAND...: polls COMMAND; on a fault or after 300 s sets problem instead
{
    local name=$1 pid=$2 what=$3 deadline=$((SECONDS + 300))
    shift 3
    until "$@"; do
        if [ -e "$scratch/second.started" ]; then
            problem="the second set-up built while the first was building"
        elif [ $SECONDS -ge $deadline ] || ! kill -0 "$pid" 2>/dev/null; then
            problem="the $name set-up ended, or took over 300 s, before $what"
        fi
        [ -z "$problem" ] || return
        sleep 0.1
    done
}
second_blocked() # a process waits for the set-up lock: /proc/locks marks a waiter with "->"
{
    grep -Eq "^[0-9]+: -> FLOCK .* [0-9a-f]+:[0-9a-f]+:$(stat -c %i "$project/build/setup.lock") " /proc/locks
}
: >"$scratch/out.second"
problem= second=
setup_gated first
first=$!
await first "$first" "its build" test -e "$scratch/first.started"
if [ -z "$problem" ]; then
    setup_gated second
    second=$!
    await second "$second" "waiting for the set-up lock" second_blocked
fi
exec {gate}>&-
statuses=
for pid in $first $second; do
    wait "$pid"
    statuses+=" $?"
done
{ echo "(first)"; cat "$scratch/out.first"; echo "(second)"; cat "$scratch/out.second"; } >"$scratch/out"
if [ -n "$problem" ]; then
    fail "$problem"
elif [ "$statuses" != " 0 0" ] || [ ! -f "$project/build/built.txt" ]; then
    fail "status$statuses, or not built"
elif grep -q 'waiting' "$scratch/out.first" || ! grep -q 'waiting' "$scratch/out.second"; then
    fail "the first set-up said that it waits, or the second did not"
fi

rows_as_user()
{
    row="not root, no sudo: the missing package and how to install it, then a non-zero status"
    run_setup "$plain" "xdotool" "${as_user[@]}"
    if [ "$status" -eq 0 ] || [ -n "$calls" ]; then
        fail "status $status; called: $calls"
    elif ! grep -q 'missing: xdotool' "$scratch/out" || ! grep -q 'apt-get needs root' "$scratch/out" ||
        ! grep -q 'as root or install sudo' "$scratch/out" || grep -q 'command not found' "$scratch/out"; then
        fail "no clear message"
    fi

    row="not root: the missing package and why root is needed, before sudo asks"
    run_setup "$with_sudo" "xdotool" "${as_user[@]}"
    if [ "$calls" != "sudo apt-get update" ]; then
        fail "called: $calls"
    elif ! grep -q 'missing: xdotool' "$scratch/out" ||
        [ "$(grep -n 'apt-get needs root' "$scratch/out" | cut -d: -f1)" -ge \
            "$(grep -n '^\[sudo' "$scratch/out" | cut -d: -f1)" ]; then
        fail "sudo asked first, or nothing said"
    fi
}
if [ "${as_user[0]:-}" != skip ]; then
    [ ${#as_user[@]} -eq 0 ] || chown -R 65534:65534 "$project/build" # the user's own clone
    rows_as_user
fi

if [ "$(id -u)" -eq 0 ]; then
    row="root: apt-get itself"
    run_setup "$plain" "xdotool"
    [ "$calls" = "apt-get update" ] || fail "status $status; called: $calls"
else
    echo "SKIP: the root row: the test does not run as root"
fi

[ "$failures" -eq 0 ] && echo "PASS"
exit $((failures > 0))
