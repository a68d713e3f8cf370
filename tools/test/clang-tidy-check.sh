#!/bin/sh
# clang-tidy, as .clang-tidy configures it, over the product sources of a g++ build tree (BUILD) of
# the sources in SOURCE: the plug-in under src/ and the server library under server/. Fails on any
# finding.
set -eu
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# clang does not know g++'s -fno-gnu-unique, which changes no line of the code it reads.
sed 's/ -fno-gnu-unique//g' "$build/compile_commands.json" >"$scratch/compile_commands.json"
run-clang-tidy -quiet -j 2 -p "$scratch" "^$source/(src|server)/" >"$scratch/output" 2>&1 || status=$?
if [ "${status:-0}" -ne 0 ] || grep -q 'error:\|warning:' "$scratch/output"; then
    grep -A3 'error:\|warning:' "$scratch/output" | grep -v '^[0-9]* warnings.* generated' || true
    exit 1
fi
