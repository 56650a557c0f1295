#!/usr/bin/env bash
# Builds every C and C++ snippet of the README, so that none can rot: a
# ```c block as C99 and a ```cpp block as C++17, pedantic and with warnings
# as errors, against the built library. A snippet with a main() is linked
# and run; when the next fenced block after it is a ```text block, that is
# what the program must print, exactly. One without is compiled on its own.
# usage: readme_snippets.sh README CC CXX INCLUDE_DIR LIBRARY [FLAGS...]
set -euo pipefail
readme=$1
cc=$2
cxx=$3
include=$4
library=$5
shift 5
extra=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Each code block goes into its own file, numbered in README order: N.c,
# N.cpp, or N.text for an expected output, which belongs to the snippet
# just before it.
awk -v dir="$work" '
    /^```/ && !inside {
        kind = substr($0, 4)
        inside = 1
        count++
        file = ""
        if (kind == "c" || kind == "cpp" || kind == "text")
            file = sprintf("%s/%03d.%s", dir, count, kind)
        if (file != "")
            printf "" > file
        next
    }
    /^```$/ && inside { inside = 0; if (file != "") close(file); next }
    inside && file != "" { print >> file }
' "$readme"

library_dir=$(cd "$(dirname "$library")" && pwd)
built=0
ran=0
previous=""
for file in $(find "$work" -name '[0-9]*.*' | sort); do
    number=$(basename "$file")
    number=${number%%.*}
    case $file in
    *.c) compile=("$cc" -x c -std=c99) ;;
    *.cpp) compile=("$cxx" -x c++ -std=c++17) ;;
    *.text)
        # An output block right after a program (no other code block between).
        if [ -n "$previous" ] && [ "$((10#$number))" -eq "$((10#$previous_number + 1))" ]; then
            expected=$(cat "$file")
            actual=$("$previous") || fail "README snippet $previous_number exited with status $?"
            [ "$actual" = "$expected" ] ||
                fail "README snippet $previous_number printed '$actual', the README says '$expected'"
            ran=$((ran + 1))
        fi
        previous=""
        continue
        ;;
    esac
    compile+=(-pedantic -Wall -Wextra -Werror -I "$include" "${extra[@]}")
    previous=""
    if grep -q '^int main' "$file"; then
        program=$work/program$number
        "${compile[@]}" "$file" -x none "$library" -Wl,-rpath,"$library_dir" -o "$program" ||
            fail "README snippet $number does not build:"$'\n'"$(cat "$file")"
        previous=$program
        previous_number=$number
    else
        "${compile[@]}" -c "$file" -o "$work/object$number.o" ||
            fail "README snippet $number does not compile:"$'\n'"$(cat "$file")"
    fi
    built=$((built + 1))
done
[ "$built" -gt 0 ] || fail "no C or C++ snippet found in $readme"
echo "README: $built snippets built, $ran of them run and their output checked"
