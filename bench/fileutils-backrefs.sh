#!/bin/sh
# Time of the file utilities' regular-expression engine on back-references
# whose group can take many spans (runs of one byte, long repeated spans),
# next to TRE, which gets BACKREF_BENCH_TRE_SECONDS (default 2) for each
# case. Median of five searches in one process for ours; one search for
# TRE. "E" marks "Memory exhausted" (REG_ESPACE), the budget's answer.
set -eu
build=${1:-build}
tre_seconds=${BACKREF_BENCH_TRE_SECONDS:-2}
bench_name=fileutils-backrefs
. "$(dirname "$0")/lib/fileutils-regex-peer.sh"

# A subject is COUNT copies of UNIT, then SUFFIX; "periodic" stands for a
# text of COUNT bytes whose second half repeats the first.
cat >"$work/cases.txt" <<'CASES'
(a+)\1+	306	a	
(a+)+\1	306	a	
(a*)+\1	306	a	
(a*)*\1	306	a	
(a|aa)+\1	306	a	
(aa|a)+\1\1	306	a	
(a+)\1*	306	a	
(a*)\1*	306	a	
([ab]+)\1*b$	300	a	b
^([ab]+)+\1$	300	a	b
^(([ab]+)\2)+$	300	a	b
^(aa+)\1+$	307	a	
((a*)\2)*	306	a	
((a+)\2)+	306	a	
(a+)+\1b	300	a	b
(a+)+\1\1	306	a	
([ab]+)+\1$	300	a	b
^([ab]*)*\1$	300	a	b
(.*)*\1$	300	a	b
(a|b)*\1	2000	a	
((ab)+)\2	1000	ab	
^(a*)b\1$	3000	a	ba{3000}
^(.*)\1$	20000	periodic	
(a+)\1*	2000	a	b
(a+)\1*	10000	a	b
(aa*)\1*	3000	a	
(a*)*\1	1000	a	
(a)\1*	100000	a	
(((c*)\3(\3c))*a.)*(c*\4[^b])	1	ccaab	
CASES

cat >"$work/subject.h" <<'CPP'
#include <string>
// COUNT copies of UNIT and the suffix, in which "a{N}" stands for N "a"s.
inline std::string make_subject(long count, const std::string &unit, const std::string &suffix) {
  std::string subject;
  if (unit == "periodic") {
    std::string half(static_cast<std::size_t>(count / 2), ' ');
    for (std::size_t i = 0; i < half.size(); ++i)
      half[i] = static_cast<char>('a' + i * 7 % 26);
    return half + half;
  }
  for (long i = 0; i < count; ++i)
    subject += unit;
  const std::size_t brace = suffix.find("{");
  if (brace == std::string::npos)
    return subject + suffix;
  return subject + suffix.substr(0, brace - 1) +
         std::string(std::stoul(suffix.substr(brace + 1)), suffix[brace - 1]);
}
CPP

cat >"$work/ours.cpp" <<'CPP'
#include "fileutils/pattern.h"
#include "subject.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
int main(int argc, char **argv) {
  if (argc < 4)
    return 2;
  const std::string subject = make_subject(std::atol(argv[2]), argv[3], argc > 4 ? argv[4] : "");
  pattern_buffer buffer{};
  if (pattern_compile(&buffer, argv[1], REG_EXTENDED) != 0)
    return 1;
  std::vector<double> times;
  match_span spans[2];
  int result = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    result = pattern_exec(&buffer, subject.c_str(), 2, spans, 0);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  if (result == 0)
    std::printf("%.1f (%lld,%lld)(%lld,%lld)\n", times[2], static_cast<long long>(spans[0].start),
                static_cast<long long>(spans[0].end), static_cast<long long>(spans[1].start),
                static_cast<long long>(spans[1].end));
  else
    std::printf("%.1f %s\n", times[2], result == REG_NOMATCH ? "no match" : result == REG_ESPACE ? "E" : "error");
  pattern_free(&buffer);
  return 0;
}
CPP

cat >"$work/tre.cpp" <<'CPP'
#include "subject.h"
#include <tre/tre.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
int main(int argc, char **argv) {
  if (argc < 4)
    return 2;
  const std::string subject = make_subject(std::atol(argv[2]), argv[3], argc > 4 ? argv[4] : "");
  regex_t compiled;
  if (tre_regcomp(&compiled, argv[1], REG_EXTENDED) != 0)
    return 1;
  regmatch_t spans[2];
  const auto start = std::chrono::steady_clock::now();
  const int result = tre_regnexec(&compiled, subject.data(), subject.size(), 2, spans, 0);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (result == 0)
    std::printf("%.1f (%d,%d)(%d,%d)\n", ms, spans[0].rm_so, spans[0].rm_eo, spans[1].rm_so, spans[1].rm_eo);
  else
    std::printf("%.1f %s\n", ms, result == REG_NOMATCH ? "no match" : "error");
  tre_regfree(&compiled);
  return 0;
}
CPP

"$cxx" -std=c++20 -O2 -I"$source_dir/fileutils/lib/regex/include" -I"$work" "$work/ours.cpp" \
  "$build/lib/libfileutils_regex.a" "$build/lib/libfileutils_support.a" -pthread -o "$work/ours"
"$cxx" -std=c++20 -O2 -I"$work" "$work/tre.cpp" -ltre -o "$work/tre"

printf '%-16s %-18s %10s  %-20s %10s  %s\n' pattern subject "ours ms" answer "TRE ms" answer
tab=$(printf '\t')
while IFS="$tab" read -r pattern count unit suffix; do
  ours=$("$work/ours" "$pattern" "$count" "$unit" "$suffix")
  tre=$(timeout "$tre_seconds" "$work/tre" "$pattern" "$count" "$unit" "$suffix" || echo ">$((tre_seconds * 1000)) -")
  subject="$count x $unit${suffix:+ + $suffix}"
  printf '%-16s %-18s %10s  %-20s %10s  %s\n' "$pattern" "$subject" "${ours%% *}" "${ours#* }" "${tre%% *}" "${tre#* }"
done <"$work/cases.txt"
