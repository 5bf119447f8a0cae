#!/bin/sh
# The account helpers on sample account files.
set -eu
build=$1
samples=$(cd "$(dirname "$0")/../../samples/acctmisc" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/bin/acctmisc-demo" "$samples/shadow" "$samples/login.defs" "$samples/subuid" "$scratch"
