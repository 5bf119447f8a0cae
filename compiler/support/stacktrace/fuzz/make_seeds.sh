#!/bin/sh
# Regenerates the seed corpora of the fuzz targets with clang and the
# machine's compression tools: sh make_seeds.sh (from this directory).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$here/corpus"
mkdir -p "$here/corpus/decompress" "$here/corpus/elf" "$here/corpus/dwarf"

cat >"$work/tiny.c" <<'C'
static inline __attribute__((always_inline)) int twice(int x) { return x * 2; }
__attribute__((noinline)) int step(int x) { return twice(x) + 1; }
int main(int argc, char **argv) { (void)argv; return step(argc) > 100; }
C

# decompress: kind byte (0 zlib, 1 legacy zlib section, 2 zstd, 3 xz),
# the decoded size in three bytes, then the input.
python3 - "$work" "$here/corpus/decompress" <<'PY'
import os, subprocess, sys, zlib
work, out = sys.argv[1], sys.argv[2]
data = (b"frame unit line abbrev section inline 0x7f3a main offset\n" * 40)[:2000]
def seed(name, kind, size, payload):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([kind, size >> 16 & 255, size >> 8 & 255, size & 255]) + payload)
for level in (0, 1, 6, 9):
    seed("zlib-%d" % level, 0, len(data), zlib.compress(data, level))
c = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_FIXED)
seed("zlib-fixed", 0, len(data), c.compress(data) + c.flush())
seed("legacy", 1, 0, b"ZLIB" + len(data).to_bytes(8, "big") + zlib.compress(data, 6))
path = os.path.join(work, "data")
open(path, "wb").write(data)
for name, command in (("zstd-1", "zstd -q -c -1"), ("zstd-19", "zstd -q -c -19"),
                      ("zstd-stream", "zstd -q -c -3 <")):
    frame = subprocess.run(command + " " + path, shell=True, check=True, capture_output=True).stdout
    seed(name, 2, len(data), frame)
for name, command in (("xz-crc32", "xz -q -c --check=crc32"), ("xz-crc64", "xz -q -c -9"),
                      ("xz-none", "xz -q -c -0 --check=none")):
    stream = subprocess.run(command + " " + path, shell=True, check=True, capture_output=True).stdout
    seed(name, 3, 0, stream)
PY

# elf: small linked programs in the forms the reader must understand.
cd "$work"
# The start files' notes name the tools that built them: .comment goes.
seed_program() {
  output=$1
  shift
  clang "$@" tiny.c -o "$output"
  objcopy --remove-section .comment "$output"
}
seed_program "$here/corpus/elf/dwarf4" -gdwarf-4 -O1
seed_program "$here/corpus/elf/dwarf5" -gdwarf-5 -O2
seed_program "$here/corpus/elf/dwarf5-O0" -gdwarf-5 -O0
seed_program "$here/corpus/elf/dwarf64" -gdwarf-5 -gdwarf64 -O0
objcopy --compress-debug-sections=zlib "$here/corpus/elf/dwarf5" "$here/corpus/elf/zlib"
objcopy --compress-debug-sections=zlib-gnu "$here/corpus/elf/dwarf4" "$here/corpus/elf/zlib-gnu"
objcopy --compress-debug-sections=zstd "$here/corpus/elf/dwarf5" "$here/corpus/elf/zstd" || true
cp "$here/corpus/elf/dwarf5" mini
objcopy --only-keep-debug mini mini.debug
objcopy -S mini.debug
xz -q --check=crc32 mini.debug
strip --strip-all mini
objcopy --add-section .gnu_debugdata=mini.debug.xz mini "$here/corpus/elf/mini-debug"

# dwarf: nine sizes, then the debug sections in the reader's order.
for program in dwarf4 dwarf5 dwarf5-O0 dwarf64; do
  python3 - "$here/corpus/elf/$program" "$here/corpus/dwarf/$program" <<'PY'
import struct, subprocess, sys, tempfile, os
names = [".debug_info", ".debug_line", ".debug_abbrev", ".debug_ranges", ".debug_str",
         ".debug_addr", ".debug_str_offsets", ".debug_line_str", ".debug_rnglists"]
parts = []
with tempfile.TemporaryDirectory() as tmp:
    for name in names:
        path = os.path.join(tmp, "s")
        subprocess.run(["objcopy", "--dump-section", name + "=" + path, sys.argv[1],
                        os.path.join(tmp, "copy")], capture_output=True)
        parts.append(open(path, "rb").read() if os.path.exists(path) else b"")
        if os.path.exists(path):
            os.unlink(path)
with open(sys.argv[2], "wb") as f:
    f.write(b"".join(struct.pack("<I", len(p)) for p in parts) + b"".join(parts))
PY
done
