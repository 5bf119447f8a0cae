#!/usr/bin/env python3
"""Builds the trace probe one way and checks what the reader reports
against binutils' and elfutils' address-to-line tools.

usage: trace_oracle.py VARIANT LIBRARY INCLUDE_DIR PROBE_SOURCE
       trace_oracle.py --list
Exit status 77 marks a variant this machine cannot build."""

import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77

# name: (compiler, compile flags, post-processing step)
VARIANTS = {
    "clang_dwarf2_O0": ("clang++", ["-gdwarf-2", "-O0", "-no-pie"], None),
    "clang_dwarf3_O2": ("clang++", ["-gdwarf-3", "-O2", "-no-pie"], None),
    "clang_dwarf4_O2": ("clang++", ["-gdwarf-4", "-O2"], None),
    "clang_dwarf4_O2_pie": ("clang++", ["-gdwarf-4", "-O2", "-pie", "-fPIE"], None),
    "clang_dwarf5_O0": ("clang++", ["-gdwarf-5", "-O0", "-no-pie"], None),
    "clang_dwarf5_O0_pie": ("clang++", ["-gdwarf-5", "-O0", "-pie", "-fPIE"], None),
    "clang_dwarf5_O2": ("clang++", ["-gdwarf-5", "-O2", "-no-pie"], None),
    "clang_dwarf5_O2_pie": ("clang++", ["-gdwarf-5", "-O2", "-pie", "-fPIE"], None),
    "clang_dwarf64_O2": ("clang++", ["-gdwarf-5", "-gdwarf64", "-O2"], None),
    "clang_dwarf4_dwarf64_O0": ("clang++", ["-gdwarf-4", "-gdwarf64", "-O0"], None),
    "clang_split_dwarf": ("clang++", ["-gdwarf-5", "-O2", "-gsplit-dwarf"], None),
    "clang_dwarf4_split_dwarf": ("clang++", ["-gdwarf-4", "-O0", "-gsplit-dwarf"], None),
    "zlib_gabi": ("clang++", ["-gdwarf-5", "-O2"], "zlib"),
    "zlib_gnu": ("clang++", ["-gdwarf-4", "-O2"], "zlib-gnu"),
    "zstd": ("clang++", ["-gdwarf-4", "-O2"], "zstd"),
    "debug_link": ("clang++", ["-gdwarf-4", "-O2"], "debug-link"),
    "debug_link_bad_crc": ("clang++", ["-gdwarf-5", "-O2"], "debug-link-bad-crc"),
    "debug_link_subdirectory": ("clang++", ["-gdwarf-4", "-O2", "-pie", "-fPIE"], "debug-link-subdirectory"),
    "unknown_compression": ("clang++", ["-gdwarf-4", "-O2"], "unknown-compression"),
    "build_id": ("clang++", ["-gdwarf-5", "-O0", "-Wl,--build-id"], "build-id"),
    "mini_debug": ("clang++", ["-gdwarf-5", "-O2"], "mini-debug"),
    "alternate_file": ("clang++", ["-gdwarf-4", "-O2"], "alternate"),
}

# Steps after which no module has DWARF data, so frames fall back to symbols.
SYMBOLS_ONLY = ("mini-debug", "debug-link-bad-crc")

FRAME = re.compile(r"^frame 0x([0-9a-f]+) (\S+) (\S+) (-?\d+)$")
FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message, file=sys.stderr)


def run(command, **options):
    return subprocess.run(command, check=True, capture_output=True, text=True, **options)


def skip(message):
    print("skipped: " + message)
    sys.exit(SKIP)


def frames_of(output):
    """Frames as (offset, function, file, line), in order."""
    frames = []
    for line in output.splitlines():
        match = FRAME.match(line)
        if match:
            frames.append((int(match.group(1), 16), match.group(2), match.group(3),
                           int(match.group(4))))
    return frames


def parse_location(text):
    text = re.sub(r" \(discriminator \d+\)$", "", text)
    parts = text.split(":")
    # elfutils adds a column after the line.
    if len(parts) >= 3 and parts[-1].isdigit() and parts[-2].isdigit():
        parts = parts[:-1]
    number = parts[-1]
    return (":".join(parts[:-1]), int(number) if number.isdigit() else 0)


def oracle(tool, binary, offsets):
    """offset -> list of (function, file, line), innermost first, as TOOL
    reports them; None when the tool cannot read the file or its lines."""
    result = subprocess.run([tool, "-a", "-f", "-i", "-e", binary] + ["0x%x" % o for o in offsets],
                            capture_output=True, text=True)
    if result.returncode != 0 or "DWARF error" in result.stderr:
        return None
    table = {}
    current = None
    name = None
    for line in result.stdout.splitlines():
        if re.match(r"^0x[0-9a-f]+$", line):
            current = int(line, 16)
            table[current] = []
            name = None
        elif name is None:
            name = line.split(" inlined at ")[0]
        else:
            file, number = parse_location(line)
            table[current].append((name, file, number))
            name = None
    # Names without a single file come from the symbol table alone.
    if not any(file != "??" for rows in table.values() for _, file, _ in rows):
        return None
    return table


def group_by_pc(frames):
    grouped = {}
    order = []
    for offset, function, file, line in frames:
        if offset not in grouped:
            grouped[offset] = []
            order.append(offset)
        grouped[offset].append((function, file, line))
    return grouped, order


def compare(label, binary, frames, check_names, check_lines, innermost_only=False):
    grouped, order = group_by_pc(frames)
    binutils = oracle("addr2line", binary, order)
    elfutils = oracle("eu-addr2line", binary, order)
    if binutils is None and elfutils is None:
        fail("%s: neither oracle reads the probe" % label)
        return
    checked = 0
    for offset in order:
        ours = grouped[offset]
        got_lines = [(f, l) for _, f, l in ours if f != "?"]
        got_names = [n for n, _, _ in ours if n != "?"]
        line_answers = []
        for table in (binutils, elfutils):
            rows = table.get(offset, []) if table is not None else []
            if any(f != "??" for _, f, _ in rows):
                answer = [(f, l) for _, f, l in rows if f != "??"]
                # Without the split-off units only the row itself is known.
                line_answers.append(answer[:1] if innermost_only else answer)
        if check_lines and line_answers:
            checked += 1
            if got_lines not in line_answers:
                fail("%s 0x%x: files and lines %s, the oracles say %s"
                     % (label, offset, got_lines, line_answers))
        if not check_names:
            continue
        if elfutils is not None:
            expected = [n for n, _, _ in elfutils.get(offset, []) if n != "??"]
            if got_names != expected:
                fail("%s 0x%x: functions %s, eu-addr2line says %s" % (label, offset, got_names, expected))
        elif binutils is not None:
            # binutils names the innermost of several levels after the
            # outermost function; compare the outer levels only.
            expected = [n for n, _, _ in binutils.get(offset, []) if n != "??"]
            if got_names[1:] != expected[1:] or len(got_names) != len(expected):
                fail("%s 0x%x: functions %s, addr2line says %s" % (label, offset, got_names, expected))
    if check_lines and checked == 0:
        fail("%s: no pc had an oracle's answer" % label)


def symbol_ranges(binary, names):
    out = run(["nm", "-S", "--defined-only", binary]).stdout
    ranges = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 4 and parts[3] in names:
            ranges.append((parts[3], int(parts[0], 16), int(parts[1], 16)))
    return ranges


def sample_offsets(ranges, step):
    offsets = []
    for _, start, size in ranges:
        offsets.extend(range(start, start + size, step))
    return offsets


def private_mounts():
    return os.path.join(os.environ.get("TARVEL_TESTLIB", "tests/lib"), "private-mounts")


def without_system_debug_files():
    """Hides the system's debug files, so that the C library brings no
    DWARF data and frames fall back to symbol names."""
    return [private_mounts(), "--tmpfs", "/usr/lib/debug", "--"]


def set_compression_type(path, section, kind):
    """Overwrites the compression type in SECTION's compression header."""
    import struct
    data = bytearray(open(path, "rb").read())
    shoff, = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3a)
    def header(i):
        return struct.unpack_from("<IIQQQQIIQQ", data, shoff + i * shentsize)
    names_offset = header(shstrndx)[4]
    for i in range(shnum):
        h = header(i)
        name = data[names_offset + h[0]:data.index(0, names_offset + h[0])].decode()
        if name == section:
            struct.pack_into("<I", data, h[4], kind)
    open(path, "wb").write(bytes(data))


def post_process(step, work, probe):
    """Applies STEP to PROBE; returns the command prefix to run it with."""
    if step in ("zlib", "zlib-gnu", "zstd"):
        result = subprocess.run(["objcopy", "--compress-debug-sections=" + step, probe],
                                capture_output=True, text=True)
        if result.returncode != 0:
            skip("objcopy cannot compress with %s: %s" % (step, result.stderr.strip()))
        sections = run(["readelf", "-S", "-W", probe]).stdout
        if step == "zlib-gnu" and ".zdebug_info" not in sections:
            skip("objcopy wrote no .zdebug sections")
        return []
    if step in ("debug-link", "debug-link-bad-crc"):
        debug = probe + ".debug"
        run(["objcopy", "--only-keep-debug", probe, debug])
        run(["objcopy", "--strip-debug", "--add-gnu-debuglink=" + debug, probe])
        if step == "debug-link-bad-crc":
            with open(debug, "ab") as f:
                f.write(b"\0")
            return without_system_debug_files()
        return []
    if step == "debug-link-subdirectory":
        # The debug file sits in .debug/ beside the program, which is
        # named through a symbolic link from another directory.
        hidden = os.path.join(work, ".debug")
        os.makedirs(hidden)
        debug = os.path.join(hidden, "probe.debug")
        run(["objcopy", "--only-keep-debug", probe, debug])
        run(["objcopy", "--strip-debug", "--add-gnu-debuglink=" + debug, probe])
        links = os.path.join(work, "links")
        os.makedirs(links)
        os.symlink("../probe", os.path.join(links, "probe"))
        return ["env", "PROBE_EXECUTABLE=" + os.path.join(links, "probe")]
    if step == "unknown-compression":
        run(["objcopy", "--compress-debug-sections=zlib", probe])
        set_compression_type(probe, ".debug_info", 0x63)
        return []
    if step == "build-id":
        notes = run(["readelf", "-n", probe]).stdout
        match = re.search(r"Build ID: ([0-9a-f]+)", notes)
        if not match:
            skip("the linker wrote no build-id")
        build_id = match.group(1)
        store = os.path.join(work, "store", build_id[:2])
        os.makedirs(store)
        run(["objcopy", "--only-keep-debug", probe, os.path.join(store, build_id[2:] + ".debug")])
        run(["objcopy", "--strip-debug", probe])
        script = os.path.join(work, "in-namespace.sh")
        with open(script, "w") as f:
            f.write('set -e\ncp -r "%s"/* /usr/lib/debug/.build-id/\nexec "$@"\n'
                    % os.path.join(work, "store"))
        return [private_mounts(), "--tmpfs", "/usr/lib/debug/.build-id", "--", "sh", script]
    if step == "mini-debug":
        if shutil.which("xz") is None:
            skip("xz is not installed")
        dynamic = set(run(["nm", "-D", "--format=posix", "--defined-only", probe]).stdout.split("\n"))
        keep = []
        for line in run(["nm", "--format=posix", "--defined-only", probe]).stdout.splitlines():
            parts = line.split()
            if len(parts) >= 2 and parts[1] in ("T", "t") and line not in dynamic:
                keep.append(parts[0])
        keep_file = os.path.join(work, "keep")
        with open(keep_file, "w") as f:
            f.write("\n".join(keep) + "\n")
        mini = os.path.join(work, "mini")
        run(["objcopy", "--only-keep-debug", probe, mini])
        run(["objcopy", "-S", "--remove-section", ".comment", "--keep-symbols=" + keep_file, mini])
        run(["xz", "--check=crc32", "-9", mini])
        run(["strip", "--strip-all", "-R", ".comment", probe])
        run(["objcopy", "--add-section", ".gnu_debugdata=" + mini + ".xz", probe])
        return without_system_debug_files()
    if step == "alternate":
        if shutil.which("dwz") is None:
            skip("dwz is not installed")
        twin = probe + ".twin"
        shutil.copy(probe, twin)
        common = os.path.join(work, "common.debug")
        result = subprocess.run(["dwz", "-m", common, "-M", common, probe, twin],
                                capture_output=True, text=True)
        if result.returncode != 0 or not os.path.exists(common):
            skip("dwz made no common file: " + result.stderr.strip())
        sections = run(["readelf", "-S", "-W", probe]).stdout
        if ".gnu_debugaltlink" not in sections:
            skip("dwz wrote no alternate link")
        # The oracles read the program as it was before dwz (the same code
        # and lines): addr2line does not follow every reference dwz writes.
        return []
    return []


def check_alternate_needed(probe, work):
    """With the supplementary file gone the moved names are lost, so the
    names found before came from it (through its absolute link name)."""
    common = os.path.join(work, "common.debug")
    os.rename(common, common + ".moved")
    frames = frames_of(run([probe, "walk"]).stdout)
    os.rename(common + ".moved", common)
    if frames and frames[0][1] == "probe_leaf":
        fail("the names do not come from the supplementary file: %s" % frames[:2])


def main():
    if sys.argv[1] == "--list":
        print(" ".join(VARIANTS))
        return
    variant = sys.argv[1]
    library, include, source = (os.path.abspath(p) for p in sys.argv[2:5])
    compiler, flags, step = VARIANTS[variant]
    if shutil.which(compiler) is None:
        skip(compiler + " is not installed")
    sanitizers = os.environ.get("TARVEL_SANITIZER_FLAGS", "").split()
    if sanitizers and compiler == "clang++" and "-gdwarf-5" in flags and "-O2" in flags \
            and "-gsplit-dwarf" not in flags:
        skip("with the undefined-behaviour checks clang gives the inlined calls several ranges "
             "by index, which addr2line does not follow, and eu-addr2line reads no lines of "
             "clang's units: no oracle can judge the sanitized probe")
    if sanitizers and step in SYMBOLS_ONLY:
        # The shared runtimes bring DWARF data of their own; linked in,
        # theirs goes with the probe's.
        sanitizers += ["-static-libsan"]
    for tool in ("addr2line", "eu-addr2line", "objcopy", "nm"):
        if shutil.which(tool) is None:
            skip(tool + " is not installed")
    work = tempfile.mkdtemp(prefix="stacktrace-oracle.")
    try:
        probe = os.path.join(work, "probe")
        if step == "alternate":
            # dwz reads no DWARF 5 address tables, which clang writes for the
            # library's units; only the probe's own units need moving.
            stripped = os.path.join(work, "library.a")
            run(["objcopy", "--strip-debug", library, stripped])
            library = stripped
        # Against a sanitized library the probe is built with the same sanitizers.
        run([compiler] + flags + sanitizers + ["-I", include, source, library, "-o", probe],
            cwd=work)
        oracle = os.path.join(work, "probe.oracle")
        shutil.copy(probe, oracle)
        prefix = post_process(step, work, probe)
        check(variant, step, prefix, probe, oracle)
        if step == "alternate":
            check_alternate_needed(probe, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if FAILURES:
        print("%d checks failed" % len(FAILURES), file=sys.stderr)
        sys.exit(1)
    print("%s: all checks passed" % variant)


def check(variant, step, prefix, probe, oracle):
    walk = subprocess.run(prefix + [probe, "walk"], capture_output=True, text=True)
    if walk.returncode == SKIP:
        skip(walk.stderr.strip())
    if walk.returncode != 0:
        fail("probe walk exited with %d: %s" % (walk.returncode, walk.stderr))
        return
    frames = frames_of(walk.stdout)
    names = [f for _, f, _, _ in frames]
    split = "split" in variant
    symbols_only = step in SYMBOLS_ONLY
    if step == "unknown-compression":
        # Without its info section the program's frames have no names or
        # lines; the other modules still answer.
        if any(function != "?" or file != "?" for _, function, file, _ in frames[:3]):
            fail("frames named without an info section: %s" % frames[:3])
        return
    # The reader's own frames are skipped: the probe's leaf comes first.
    if not split and (not names or names[0] != "probe_leaf"):
        fail("walk starts with %s, not probe_leaf" % names[:3])
    if not split and "main" not in names:
        fail("walk has no main frame: %s" % names)
    main_range = symbol_ranges(oracle, {"main"})
    own = []
    for frame in frames:
        own.append(frame)
        if any(start <= frame[0] < start + size for _, start, size in main_range):
            break
    if symbols_only:
        # Symbols only: one frame per pc, named by the ELF symbol table.
        expected = ["probe_leaf", "probe_outer", "main"]
        if names[:3] != expected:
            fail("symbol frames %s, expected %s" % (names[:3], expected))
        if any(file != "?" or line != 0 for _, _, file, line in own):
            fail("symbol frames carry files or lines: %s" % own)
        return
    compare(variant + " walk", oracle, own, not split, True, split)
    if not split:
        inlined = [f for f in names[:4]]
        if inlined[1:4] != [n for n in inlined[1:4]] or len(frames) < 4 or \
                frames[1][0] != frames[2][0] or frames[2][0] != frames[3][0]:
            fail("the inlined calls do not share one pc: %s" % frames[:4])

    ranges = symbol_ranges(oracle, {"probe_leaf", "probe_outer", "main"})
    offsets = sample_offsets(ranges, 3)
    if not offsets:
        fail("no symbols to sample")
        return
    probe_run = subprocess.run(prefix + [probe] + ["0x%x" % o for o in offsets],
                               capture_output=True, text=True)
    if probe_run.returncode != 0:
        fail("probe lookups exited with %d: %s" % (probe_run.returncode, probe_run.stderr))
        return
    compare(variant + " lookup", oracle, frames_of(probe_run.stdout), not split, True, split)
    symbol_lines = [l for l in probe_run.stdout.splitlines() if l.startswith("symbol ")]
    for line in symbol_lines:
        _, offset, name = line.split(" ", 2)
        start = int(offset, 16)
        owner = [n for n, s, size in ranges if s <= start < s + size]
        if owner and name != owner[0]:
            fail("symbol of %s is %s, nm says %s" % (offset, name, owner[0]))


if __name__ == "__main__":
    main()
