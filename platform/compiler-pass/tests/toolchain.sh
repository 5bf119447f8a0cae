# Sourced by the compiler pass's tests: skips without the aarch64 toolchain's
# packages, and defines tov (the built driver with the toolchain, in a clean
# environment) and on_target (qemu with the target root, whose C library
# is musl).
TOV="$TARVEL_BIN/tov"
TOOLS="$TARVEL_BUILD_DIR/aarch64-toolchain"
TARGET_ROOT="$TARVEL_BUILD_DIR/aarch64-target"
for tool in clang:clang aarch64-linux-gnu-as:binutils-aarch64-linux-gnu qemu-aarch64:qemu-user; do
    command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} missing (package ${tool#*:})"; exit 77; }
done
[ -e "$TARGET_ROOT/lib/ld-musl-aarch64.so.1" ] || { echo "the aarch64 target root was not laid out in $TARGET_ROOT"; exit 1; }
[ -x "$TOOLS/vornc" ] || { echo "the compiler pass was not built into $TOOLS"; exit 1; }
mkdir -p "$WORK/tmp"
tov() { env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" "$TOV" -B "$TOOLS/" "$@"; }
on_target() { qemu-aarch64 -L "$TARGET_ROOT" "$@"; }
