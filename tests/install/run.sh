#!/usr/bin/env bash
# Installs a built strmatch into a temporary prefix and builds and runs its
# consumers: a C program found through pkg-config, a C++ program (of an older
# standard, which strmatch's target raises to C++17) and a C project found
# through find_package, and a project that adds strmatch as a subdirectory.
# With --installed, the same checks run on what is already installed under
# PREFIX (the Debian packages, say) instead.
# usage: run.sh BUILD_DIR SOURCE_DIR
#        run.sh --installed PREFIX SOURCE_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$1" = --installed ]; then
    prefix=$2
    source=$(cd "$3" && pwd)
else
    build=$1
    source=$(cd "$2" && pwd)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >/dev/null
fi
expected="1 0 1"

fail() { echo "FAIL: $*" >&2; exit 1; }
same() { [ "$1" = "$2" ] || fail "$3: expected '$2', got '$1'"; }

same "$("$prefix/bin/strmatch" abc 'A*')" $'strmatch:0\nstrmatchi:1' "installed tool"
for page in man1/strmatch.1.gz man3/strmatch.3.gz; do
    [ -f "$prefix/share/man/$page" ] || fail "man page $page not installed"
done
# Every name on strmatch(3)'s NAME line leads to it.
# (Read whole, not quit early: under pipefail a reader that quits early can
# kill the writer with SIGPIPE and the script with it.)
names=$(zcat "$prefix/share/man/man3/strmatch.3.gz" | sed -n '/^\.SH NAME$/{n;s/ \\-.*//;s/, */ /g;p;}')
[ "$(wc -w <<<"$names")" -gt 1 ] || fail "strmatch(3) names no function but strmatch"
for name in $names; do
    [ "$(readlink -f "$prefix/share/man/man3/$name.3.gz")" = "$(readlink -f "$prefix/share/man/man3/strmatch.3.gz")" ] ||
        fail "man page $name.3.gz does not lead to strmatch.3.gz"
done
for header in match.h match.hpp fnmatch_compat.h match_set.h match_set.hpp ignore.h ignore.hpp; do
    [ -f "$prefix/include/strmatch/$header" ] || fail "header not installed as strmatch/$header"
done

# A consumer linked to a shared strmatch finds it the way its users' programs
# would in a prefix of their own.
libdir=$(dirname "$(find "$prefix"/lib* -name 'libstrmatch.*' -print -quit)")
export LD_LIBRARY_PATH="$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"

pc=$(find "$prefix"/lib* -name strmatch.pc -print -quit)
[ -n "$pc" ] || fail "strmatch.pc not installed"
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs strmatch)
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/consumer.c" $flags -o "$work/c_consumer"
same "$("$work/c_consumer")" "$expected" "C consumer (pkg-config)"
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/set_consumer.c" $flags -o "$work/set_consumer"
same "$("$work/set_consumer")" "2 0 -1" "C pattern set consumer (pkg-config)"
# shellcheck disable=SC2086 # the flags are words
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/ignore_consumer.c" $flags -o "$work/ignore_consumer"
same "$("$work/ignore_consumer")" "1 0 1" "C ignore file consumer (pkg-config)"

cmake -S "$here/cxx" -B "$work/cxx" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cxx" >/dev/null
same "$("$work/cxx/consumer")" "$expected" "C++ consumer (find_package)"
cmake -S "$here/c" -B "$work/c" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/c" >/dev/null
same "$("$work/c/consumer")" "$expected" "C consumer (find_package, a project without C++)"

cmake -S "$here/subdir" -B "$work/subdir" -DSTRMATCH_SOURCE_DIR="$source" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    >/dev/null
cmake --build "$work/subdir" >/dev/null
same "$("$work/subdir/consumer")" "$expected" "C++ consumer (add_subdirectory)"
same "$("$work/subdir/strmatch")" "$expected" "the consumer's own executable named strmatch"
# The same with strmatch's binary folder named strmatch too, which the
# consumer's executable would be written over: strmatch says so (from CMake
# 3.19, which can look at the consumer's targets once they are all made).
if printf '%s\n' 3.19 "$(cmake --version | sed -n '1s/.* //p')" | sort -V -C; then
    if errors=$(cmake -S "$here/subdir" -B "$work/subdir-clash" -DSTRMATCH_SOURCE_DIR="$source" \
        -DSTRMATCH_BINARY_FOLDER=strmatch 2>&1); then
        fail "add_subdirectory: an executable named strmatch over strmatch's binary folder strmatch configured"
    fi
    # CMake wraps the message: its words are compared with the lines joined.
    tr -s ' \n' ' ' <<<"$errors" | grep -q "Give add_subdirectory a binary folder of another name: add_subdirectory(strmatch strmatch-build)" ||
        fail "add_subdirectory: no clear message for the executable over the binary folder: $errors"
fi
for probe in compare_h plain_search_h core_blocks_h; do
    if cmake --build "$work/subdir" --target "$probe" >/dev/null 2>&1; then
        fail "add_subdirectory: a consumer compiled with an internal header ($probe)"
    fi
done
# The consumer set no build type; the library is compiled optimised all the
# same (the last -O on its command line decides), and so it is in a Debug
# build of the consumer (configured only).
optimisation() { # build_dir source_file
    local command
    command=$(grep "\"command\".*/src/plain/$2\"" "$1/compile_commands.json") ||
        fail "add_subdirectory: no compile command for $2"
    grep -o -- ' -O[0-9sgz]*' <<<"$command" | tail -n 1
}
cmake -S "$here/subdir" -B "$work/subdir-debug" -DSTRMATCH_SOURCE_DIR="$source" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
for source_file in match.cpp compiled.cpp; do
    same "$(optimisation "$work/subdir" $source_file)" " -O3" "add_subdirectory without a build type: $source_file"
    same "$(optimisation "$work/subdir-debug" $source_file)" " -O3" "add_subdirectory, Debug: $source_file"
done
# Nor is anything installed from there: a subproject installs nothing unless asked.
cmake --install "$work/subdir" --prefix "$work/subdir-prefix" >/dev/null
[ -z "$(find "$work/subdir-prefix" -type f 2>/dev/null)" ] || fail "add_subdirectory: strmatch installed files"

echo "install test passed"
