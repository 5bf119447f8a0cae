# Sourced by the third-party build tests: fetching sources through the
# package registries (kept under the build directory, so a second run
# fetches nothing), an archiver layout for tov-ar, parallel compiles and the
# token comparison of tov -E with clang's own preprocessing.
. "$(dirname "$0")/toolchain.sh"
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE="$TARVEL_BUILD_DIR/third-party-sources"
CLANG_INCLUDE=$(clang -print-resource-dir)/include
mkdir -p "$CACHE"

# fetch_source PACKAGE NAME: apt-get source NAME into $CACHE/PACKAGE.part,
# emptied first; the log goes to $CACHE/PACKAGE.log.
fetch_source() {
    rm -rf "$CACHE/$1.part" && mkdir -p "$CACHE/$1.part" &&
        (cd "$CACHE/$1.part" && apt-get source -qq "$2" >>"$CACHE/$1.log" 2>&1)
}

# deb_source PACKAGE: the unpacked Debian source package, in $SOURCE: the
# newest, or the release's own where the newest cannot be fetched (an
# update's archive may not carry its sources).
deb_source() {
    SOURCE=$(find "$CACHE/$1" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1)
    [ -n "$SOURCE" ] && return 0
    local release
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    : >"$CACHE/$1.log"
    if ! fetch_source "$1" "$1" && ! { [ -n "$release" ] && fetch_source "$1" "$1/$release"; }; then
        echo "apt-get source $1 failed (registry unreachable or no deb-src entry; scripts/install-deps adds one):"
        tail -3 "$CACHE/$1.log"
        exit 77
    fi
    mv "$CACHE/$1.part" "$CACHE/$1"
    SOURCE=$(find "$CACHE/$1" -mindepth 1 -maxdepth 1 -type d | head -1)
}

# npm_source PACKAGE@VERSION: the unpacked npm package, in $SOURCE.
npm_source() {
    local directory="$CACHE/npm-$1"
    SOURCE="$directory/package"
    [ -d "$SOURCE" ] && return 0
    command -v npm >/dev/null || { echo "npm missing"; exit 77; }
    rm -rf "$directory.part" && mkdir -p "$directory.part"
    if ! (cd "$directory.part" && npm pack --silent "$1" >"$CACHE/npm.log" 2>&1 && tar xzf ./*.tgz && rm ./*.tgz); then
        echo "npm pack $1 failed (registry unreachable):"
        tail -3 "$CACHE/npm.log"
        exit 77
    fi
    mv "$directory.part" "$directory"
}

# An installation layout in which tov-ar finds the cross archiver and the
# linker plug-in.
. "$TARVEL_SOURCE_DIR/compiler/ar-wrapper/tests/wrapper_fixture.sh"
AR_ROOT=$WORK/ar-root
make_layout "$AR_ROOT"
install_wrappers "$AR_ROOT"
cp "$TARVEL_LIB/libquarrow.so" "$AR_ROOT/libexec/tov/$TRIPLE/$VERSION/" || exit 1
ln -s "$(command -v aarch64-linux-gnu-ar)" "$AR_ROOT/$TRIPLE/bin/ar"
# The machine's archiver loads the plug-in: in the sanitized build the
# sanitizer runtime must come first.
tov_ar() { LD_PRELOAD="${TARVEL_SANITIZER_PRELOAD:-}" "$AR_ROOT/bin/tov-ar" "$@"; }

# compile_each FLAGS -- FILES: tov -c for each file, two at a time; the
# objects go to the current directory.
compile_each() {
    local flags=()
    while [ "$1" != -- ]; do flags+=("$1"); shift; done
    shift
    printf '%s\n' "$@" | TOV_FLAGS="${flags[*]}" xargs -P 2 -I{} sh -c '
        out=$(basename "{}" .c).o
        env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$0" "$1" -B "$2/" $TOV_FLAGS -c "{}" -o "$out" ||
            { echo "tov failed on {}" >&2; exit 255; }' "$WORK/tmp" "$TOV" "$TOOLS"
}

# same_tokens FILE FLAGS...: tov -E and clang -E of FILE, with the same
# flags (the extended dialects in clang's spelling) and the pass's include
# directories, give the same tokens.
same_tokens() {
    local file=$1
    shift
    tov -E "$@" "$file" -o "$WORK/ours.i"
    clang --target=aarch64-linux-musl -nostdinc -isystem "$CLANG_INCLUDE" \
        -isystem "$TARGET_ROOT/usr/include/aarch64-linux-musl" \
        -mno-outline-atomics -E "${@/#-std=vam/-std=gnu}" "$file" -o "$WORK/theirs.i"
    python3 "$HERE/c_tokens.py" "$WORK/ours.i" >"$WORK/ours.tokens"
    python3 "$HERE/c_tokens.py" "$WORK/theirs.i" >"$WORK/theirs.tokens"
    CHECKS=$((CHECKS + 1))
    cmp -s "$WORK/ours.tokens" "$WORK/theirs.tokens" || fail "tov -E and clang -E differ on $file:
$(diff "$WORK/ours.tokens" "$WORK/theirs.tokens" | head -10)"
}

# Commands for the projects' own build systems, in $WORK/bin: tov-cc (tov
# with the toolchain, in a clean environment) and tov-ar.
mkdir -p "$WORK/bin"
cat >"$WORK/bin/tov-cc" <<SCRIPT
#!/bin/sh
exec env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" "$TOV" -B "$TOOLS/" "\$@"
SCRIPT
cat >"$WORK/bin/tov-ar" <<SCRIPT
#!/bin/sh
LD_PRELOAD="${TARVEL_SANITIZER_PRELOAD:-}" exec "$AR_ROOT/bin/tov-ar" "\$@"
SCRIPT
chmod +x "$WORK/bin/tov-cc" "$WORK/bin/tov-ar"
