#!/bin/bash
# Specs files given with -specs=: every directive and every error.
. "$TARVEL_TESTLIB/testlib.sh"

TOV="$TARVEL_BIN/tov"
tov() { env -i LC_ALL=C TOV_EXEC_PREFIX=/opt/t/lib/tov/ "$@"; }
expect_err() { expect_file_text "$WORK/err" "$1" "$2"; }
fatal() { printf 'tov: fatal error: %s\ncompilation terminated.\n' "$1"; }
cd "$WORK" || exit 1

# A specs file may change the multilib texts; -print-multi-lib shows them.
printf '*multilib:\n. !mabi=lp64;.:../lib mabi=lp64;x:../lib64 mx;\n\n*multilib_extra:\nfoo bar\n\n' >multi.specs
run tov "$TOV" -specs=multi.specs -print-multi-lib
expect_status 0 "multilib from a specs file"
expect_file_text "$WORK/out" '.;@foo@bar\nx;@mx@foo@bar\n' "listing with an extra text"
printf '*multilib:\n. !mabi=lp64\n\n' >badmulti.specs
run tov "$TOV" -specs=badmulti.specs -print-multi-directory
expect_status 1 "multilib select without its ;"
expect_err "$(fatal "multilib select '. !mabi=lp64' '' is invalid")\n" "select message"

# A second multilib chosen by a matching switch; the default one otherwise.
printf '*multilib:\n. !mabi=lp64 !mabi=ilp32;ilp32:../libilp32 mabi=ilp32;.:../lib mabi=lp64;\n\n' >abi.specs
printf '*multilib_matches:\nmabi=lp64 mabi=lp64;mabi=ilp32 mabi=ilp32;\n\n*multilib_options:\nmabi=lp64/mabi=ilp32\n\n' >>abi.specs
run tov "$TOV" -specs=abi.specs -mabi=ilp32 -print-multi-directory
expect_file_text "$WORK/out" 'ilp32\n' "a switch selects its multilib directory"
run tov "$TOV" -specs=abi.specs -mabi=ilp32 -print-multi-os-directory
expect_file_text "$WORK/out" '../libilp32\n' "and its OS directory"
run tov "$TOV" -specs=abi.specs -print-multi-directory
expect_file_text "$WORK/out" '.\n' "the default multilib without the switch"
run tov "$TOV" -specs=abi.specs -print-multi-lib
expect_file_text "$WORK/out" '.;\nilp32;@mabi=ilp32\n' "the listing of both"

# A multilib path of three parts names the multiarch directory.
printf '*multilib:\n.:../lib64:aarch64-linux-musl mabi=lp64;\n\n' >arch.specs
run tov "$TOV" -specs=arch.specs -print-multiarch
expect_file_text "$WORK/out" 'aarch64-linux-musl\n' "-print-multiarch"
run tov "$TOV" -specs=arch.specs -print-multi-os-directory
expect_file_text "$WORK/out" '../lib64\n' "the OS directory of that entry"

# A file named "specs" on the startfile path is the main specs file; in it a
# "%" line is an entry without its ":".
mkdir -p main && printf '*multilib_extra:\nfrom-main\n\n' >main/specs
run tov "$TOV" -B "$WORK/main/" -v -print-multi-lib
expect_file_text "$WORK/out" '.;@from-main\n' "the main specs file is read"
expect_no_grep '^Using built-in specs' "$WORK/err" "built-in specs are not announced then"
printf '%%include <inc.specs>\n' >main/specs
run tov "$TOV" -B "$WORK/main/" -print-multi-lib
expect_status 1 "%include in the main specs file"
expect_err "$(fatal "specs file malformed after 20 characters")\n" "%include in the main specs file message"

# Sysroot suffixes come from the main specs file (user specs files are read later).
mkdir -p sysroot && printf '*sysroot_hdrs_suffix_spec:\n/hdr\n\n*sysroot_suffix_spec:\n/suf\n\n' >sysroot/specs
run tov "$TOV" -B "$WORK/sysroot/" -print-sysroot-headers-suffix
expect_file_text "$WORK/out" '/hdr\n' "-print-sysroot-headers-suffix"
run tov "$TOV" -B "$WORK/sysroot/" --sysroot=/r -print-sysroot
expect_file_text "$WORK/out" '/r/suf\n' "-print-sysroot with a suffix"
run tov "$TOV" -B "$WORK/sysroot/" --sysroot=/r/ -print-search-dirs
expect_grep ':/r/suf/lib/:/r/suf/usr/lib/$' "$WORK/out" "the suffix moves the system library directories"
run tov "$TOV" -B "$WORK/sysroot/" --sysroot=/r --no-sysroot-suffix -print-sysroot
expect_file_text "$WORK/out" '/r\n' "--no-sysroot-suffix"
printf '*sysroot_suffix_spec:\n/a /b\n\n' >sysroot/specs
run tov "$TOV" -B "$WORK/sysroot/" --sysroot=/r -print-sysroot
expect_status 1 "a sysroot suffix of two words"
expect_err "tov: error: spec failure: more than one argument to 'SYSROOT_SUFFIX_SPEC'\n" "two-word suffix message"
printf '*sysroot_hdrs_suffix_spec:\n/a /b\n\n' >sysroot/specs
run tov "$TOV" -B "$WORK/sysroot/" -print-sysroot-headers-suffix
expect_err "tov: error: spec failure: more than one argument to 'SYSROOT_HEADERS_SUFFIX_SPEC'\n" \
    "two-word headers suffix message"

# %include, %include_noerr and %rename.
printf '*multilib_extra:\nincluded\n\n' >inc.specs
printf '%%include <inc.specs>\n%%include_noerr <missing.specs>\n' >top.specs
run tov "$TOV" -B "$WORK/" -specs=top.specs -v -print-multi-lib
expect_status 0 "%include"
expect_file_text "$WORK/out" '.;@included\n' "%include read the file"
expect_grep '^could not find specs file missing.specs$' "$WORK/err" "%include_noerr notice under -v"
printf '%%rename multilib_extra kept\n*multilib_extra:\nnew\n\n' >rename.specs
run tov "$TOV" -specs=rename.specs -v -print-multi-lib
expect_status 0 "%rename"
expect_grep '^rename spec multilib_extra to kept$' "$WORK/err" "%rename notice"
expect_file_text "$WORK/out" '.;@new\n' "the renamed spec starts empty again"
printf '*multilib_extra:\nfirst\n\n*multilib_extra:\n+ more\n\n' >append.specs
run tov "$TOV" -specs=append.specs -print-multi-lib
expect_file_text "$WORK/out" '.;@first@more\n' "an entry starting with + appends"

# Exclusions: a matching one chooses no multilib and hides listed entries.
printf '*multilib_exclusions:\nmabi=lp64;\n\n' >exclude.specs
run tov "$TOV" -specs=exclude.specs -print-multi-os-directory
expect_file_text "$WORK/out" '.\n' "an exclusion that holds chooses no OS directory"
run tov "$TOV" -specs=exclude.specs -print-multi-lib
expect_file_text "$WORK/out" '' "the excluded entry is not listed"
printf '*multilib_exclusions:\nmabi=lp64\n\n' >badexclude.specs
run tov "$TOV" -specs=badexclude.specs -print-multi-directory
expect_err "$(fatal "multilib exclusions 'mabi=lp64' is invalid")\n" "exclusions without their ;"
printf '%%rename multilib_extra multilib_extra\n' >self.specs
run tov "$TOV" -specs=self.specs -print-multi-lib
expect_status 0 "renaming a spec to itself"

check_error() {  # FILE-CONTENT MESSAGE LABEL
    printf "$1" >case.specs
    run tov "$TOV" -specs=case.specs -print-multi-lib
    expect_status 1 "$3"
    fatal "$2" >"$WORK/want"
    cmp -s "$WORK/want" "$WORK/err" || fail "$3 message: $(cat "$WORK/err")"
}
check_error '%%rename multilib_extra cpp\n' \
    "case.specs: attempt to rename spec 'multilib_extra' to already defined spec 'cpp'" "rename onto a spec"
check_error '%%rename nothing_here x\n' "specs nothing_here spec was not found to be renamed" "rename of nothing"
check_error '%%rename 1a b\n' "specs %rename syntax malformed after 8 characters" "rename syntax"
check_error '%%include inc.specs\n' "specs %include syntax malformed after 11 characters" "include without its <"
check_error '%%include_noerr  <inc.specs\n' "specs %include syntax malformed after 18 characters" "include without its >"
check_error '%%bogus\n' "specs unknown % command after 0 characters" "unknown command"
check_error 'no colon here\n' "specs file malformed after 13 characters" "entry without a colon"
check_error '*cpp:' "specs file malformed after 5 characters" "entry without a text"
# Self specs and spec functions that cannot do what their text says end
# with a fatal error, never an internal one.
check_compile_error() {  # FILE-CONTENT MESSAGE LABEL
    printf "$1" >case.specs
    run tov "$TOV" -specs=case.specs -c hello.c
    expect_status 1 "$3"
    fatal "$2" >"$WORK/want"
    cmp -s "$WORK/want" "$WORK/err" || fail "$3 message: $(cat "$WORK/err")"
}
printf 'int x;\n' >hello.c
check_compile_error '*self_spec:\nfalse\n-O2\n\n' "self spec 'false\\x0a-O2' failed" "a self spec running a failing command"
check_compile_error '*self_spec:\ntrue\nx\n\n' "switch 'x' does not start with '-'" \
    "a self spec running a command that succeeds"
check_compile_error '*foo:\ntrue\nx\n\n*self_spec:\n%%:if-exists(%%(foo))\n\n' \
    "spec function 'if-exists' would run a command: a newline ends its arguments or result" \
    "a spec function's arguments running a command"
check_compile_error '*self_spec:\n%%b\n\n' "'%b' used without an input file" "%%b in a self spec"
check_compile_error '*self_spec:\n-x%%B\n\n' "'%B' used without an input file" "%%B in a self spec"
run tov "$TOV" "$(printf -- '-fcompare-debug=-O1\n-O2')" -c hello.c
expect_status 1 "a newline in the options of -fcompare-debug="
expect_err "$(fatal "the options of '-fcompare-debug=' hold a newline: '-O1\\\\x0a-O2'")\n" \
    "-fcompare-debug= newline message"

run tov "$TOV" -specs=/nonexistent/x.specs -print-multi-lib
expect_status 1 "missing specs file"
expect_err "$(fatal "cannot read spec file '/nonexistent/x.specs': No such file or directory")\n" "missing file message"

# A user specs file validates the unknown switches its texts mention.
printf '*self_spec:\n%%{mything:}\n\n' >valid.specs
run tov "$TOV" -specs=valid.specs -mything -print-multi-directory
expect_status 0 "a switch mentioned by a user specs file is valid"
run tov "$TOV" -mything -print-multi-directory
expect_status 1 "the same switch without that file"

# Deeply nested groups need memory in proportion to the text: 20,000 levels
# run in 200 MB of address space (the sanitizers reserve far more).
printf 'int x;\n' >hello.c
{
    printf '*cpp:\n+ '
    for _ in $(seq 20000); do printf '%%{O2:'; done
    printf -- '-DDEEP'
    for _ in $(seq 20000); do printf '}'; done
    printf '\n\n'
} >deep.specs
if [ -n "${TARVEL_SANITIZER_FLAGS:-}" ]; then
    run tov "$TOV" -specs=deep.specs -O2 -### -c hello.c
else
    run tov bash -c 'ulimit -v 200000 && exec "$0" "$@"' "$TOV" -specs=deep.specs -O2 -### -c hello.c
fi
expect_status 0 "20,000 nested groups"
expect_grep ' -DDEEP ' "$WORK/err" "the innermost body runs"

# Nesting so deep that the stack would run out is a fatal error.
{
    printf '*cpp:\n+ '
    yes '%{O2:' | head -n 1000000 | tr -d '\n'
    printf -- '-DDEEP'
    yes '}' | head -n 1000000 | tr -d '\n'
    printf '\n\n'
} >deeper.specs
run tov "$TOV" -specs=deeper.specs -O2 -### -c hello.c
expect_status 1 "a million nested groups"
expect_grep '^tov: fatal error: spec nesting too deep$' "$WORK/err" "a million nested groups message"

# A spec met again inside its own expansion, and a specs file that includes
# itself, are fatal errors instead of endless recursion.
check_recursion() {  # FILE-CONTENT MESSAGE LABEL
    printf "$1" >case.specs
    run tov "$TOV" -B "$WORK/" -specs=case.specs -### -c hello.c
    expect_status 1 "$3"
    expect_grep "^tov: fatal error: $2\$" "$WORK/err" "$3 message"
}
check_recursion '*foo:\n%%(foo)\n\n*cpp:\n+ %%(foo)\n\n' "spec 'foo' refers to itself" "a spec using itself"
check_recursion '*foo:\n-x %%(bar)\n\n*bar:\n%%{c:%%(foo)}\n\n*cpp:\n+ %%(foo)\n\n' \
    "spec 'foo' refers to itself" "two specs using each other"
check_recursion '*cpp:\n+ %%C\n\n' "spec 'cpp' refers to itself" "a directive running its own spec"
check_recursion '%%include <case.specs>\n' "specs file '$WORK/case.specs' includes itself" "a file including itself"
printf '%%include <case.specs>\n' >cycle.specs
check_recursion '%%include <cycle.specs>\n' "specs file '$WORK/case.specs' includes itself" \
    "two files including each other"
printf '*multilib_extra:\n+ again\n\n' >again.specs
printf '%%include <inc.specs>\n%%include <again.specs>\n%%include <again.specs>\n' >twice.specs
run tov "$TOV" -B "$WORK/" -specs=twice.specs -print-multi-lib
expect_file_text "$WORK/out" '.;@included@again@again\n' "a file included twice in a row is read twice"
printf '*foo:\n-DFOO\n\n*cpp:\n+ %%(foo) %%(foo)\n\n' >reuse.specs
run tov "$TOV" -specs=reuse.specs -### -c hello.c
expect_grep ' -DFOO -DFOO ' "$WORK/err" "a spec used twice in a row expands twice"

# A suffix entry adds a compiler row; carriage returns are normalised.
printf '.zz:\r\nzz-compiler %%i\r\n\r\n' >row.specs
run tov "$TOV" -specs=row.specs -print-multi-directory
expect_status 0 "suffix entry with CRLF line ends"

finish
