# Sourced by the compiler pass's tests: skips without the aarch64 toolchain's
# packages, and defines tov (the built driver with the toolchain, in a clean
# environment) and on_target (qemu with the target's C library).
TOV="$TARVEL_BIN/tov"
TOOLS="$TARVEL_BUILD_DIR/aarch64-toolchain"
for tool in clang:clang aarch64-linux-gnu-as:binutils-aarch64-linux-gnu qemu-aarch64:qemu-user; do
    command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} missing (package ${tool#*:})"; exit 77; }
done
[ -e /usr/aarch64-linux-gnu/lib/crt1.o ] || { echo "the aarch64 C library is missing (libc6-dev-arm64-cross)"; exit 77; }
[ -x "$TOOLS/vornc" ] || { echo "the compiler pass was not built into $TOOLS"; exit 1; }
mkdir -p "$WORK/tmp"
tov() { env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$WORK/tmp" "$TOV" -B "$TOOLS/" "$@"; }
on_target() { qemu-aarch64 -L /usr/aarch64-linux-gnu "$@"; }
