#!/bin/sh
# Speed of the file utilities' regular-expression engine next to TRE: the
# lines of a generated ASCII text (REGEX_BENCH_MB megabytes, default 20)
# that match each pattern of a fixed set, counted by searching from line to
# line with REG_NEWLINE, in the C and C.UTF-8 locales. Median of five runs,
# the engines taking turns.
set -eu
build=${1:-build}
megabytes=${REGEX_BENCH_MB:-20}
bench_name=fileutils-regex
. "$(dirname "$0")/lib/fileutils-regex-peer.sh"

# The two engines in separate units: their headers name the same flags.
cat >"$work/ours.cpp" <<'CPP'
#include "fileutils/pattern.h"
#include <cstdio>
#include <cstdlib>
long ours_count(const char *pattern, const char *text, long length) {
  pattern_buffer buffer{};
  if (pattern_compile(&buffer, pattern, REG_EXTENDED | REG_NEWLINE) != 0) {
    std::fprintf(stderr, "ours: cannot compile %s\n", pattern);
    std::exit(1);
  }
  long lines = 0;
  for (long at = 0; at < length;) {
    match_span span{0, length - at};
    int result = pattern_exec(&buffer, text + at, 1, &span, PATTERN_RANGE_GIVEN);
    if (result == REG_NOMATCH)
      break;
    if (result != 0) {
      std::fprintf(stderr, "ours: %s failed with %d\n", pattern, result);
      std::exit(1);
    }
    ++lines;
    const char *end = text + at + span.end;
    while (end < text + length && *end != '\n')
      ++end;
    at = end - text + 1;
  }
  pattern_free(&buffer);
  return lines;
}
CPP
cat >"$work/tre.cpp" <<'CPP'
#include <tre/tre.h>
#include <cstdio>
#include <cstdlib>
long tre_count(const char *pattern, const char *text, long length) {
  regex_t compiled;
  if (tre_regcomp(&compiled, pattern, REG_EXTENDED | REG_NEWLINE) != 0) {
    std::fprintf(stderr, "TRE: cannot compile %s\n", pattern);
    std::exit(1);
  }
  long lines = 0;
  for (long at = 0; at < length;) {
    regmatch_t span;
    if (tre_regnexec(&compiled, text + at, length - at, 1, &span, 0) != 0)
      break;
    ++lines;
    const char *end = text + at + span.rm_eo;
    while (end < text + length && *end != '\n')
      ++end;
    at = end - text + 1;
  }
  tre_regfree(&compiled);
  return lines;
}
CPP
cat >"$work/main.cpp" <<'CPP'
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
long ours_count(const char *, const char *, long);
long tre_count(const char *, const char *, long);

// Words with capitals, endings in -ing and doubled words now and then.
std::string make_text(long size) {
  static const char *const words[] = {
      "the", "of", "and", "holmes", "watson", "said", "that", "was", "his", "in",
      "morning", "street", "lestrade", "letter", "nothing", "thing", "evening", "door",
      "hudson", "window", "looking", "baker", "room", "quite", "singular", "case",
      "upon", "hearing", "little", "which", "there", "would", "could", "being"};
  const int count = sizeof words / sizeof words[0];
  std::string text;
  unsigned long state = 12345;
  auto next = [&](unsigned long n) {
    state = state * 6364136223846793005UL + 1442695040888963407UL;
    return (state >> 33) % n;
  };
  while (static_cast<long>(text.size()) < size) {
    int line_words = 4 + static_cast<int>(next(9));
    for (int w = 0; w < line_words; ++w) {
      std::string word = words[next(count)];
      if (w == 0 && next(3) == 0)
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
      text += word;
      if (next(40) == 0)
        text += " " + word;
      text += w + 1 < line_words ? (next(12) == 0 ? ", " : " ") : ".\n";
    }
  }
  return text;
}

int main(int argc, char **argv) {
  const long size = std::atol(argv[1]) * 1000000L;
  const std::string text = make_text(size);
  const char *const patterns[] = {
      "holmes",
      "holmes|watson|lestrade|hudson",
      "[a-z]+ing",
      "([a-z]+) \\1\\.",
      "([a-z][a-z]*) \\1",
      "^The [a-z]+ [a-z]+ing",
  };
  for (const char *locale : {"C", "C.UTF-8"}) {
    if (!std::setlocale(LC_ALL, locale)) {
      std::printf("locale %s not available\n", locale);
      continue;
    }
    std::printf("LC_ALL=%s, %ld MB (MB/s, median of 5, the engines taking turns; ratio to TRE)\n", locale, size / 1000000);
    for (const char *pattern : patterns) {
      // The engines take turns, so that a change in the machine's load
      // falls on both.
      double best[2];
      long lines[2];
      std::vector<double> rates[2];
      for (int run = 0; run < 5; ++run) {
        for (int engine = 0; engine < 2; ++engine) {
          auto start = std::chrono::steady_clock::now();
          lines[engine] = (engine == 0 ? ours_count : tre_count)(pattern, text.data(),
                                                                  static_cast<long>(text.size()));
          std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
          rates[engine].push_back(text.size() / 1e6 / took.count());
        }
      }
      for (int engine = 0; engine < 2; ++engine) {
        std::sort(rates[engine].begin(), rates[engine].end());
        best[engine] = rates[engine][2];
      }
      std::printf("  %-32s ours %8.1f  TRE %8.1f  %5.2fx%s\n", pattern, best[0], best[1],
                  best[0] / best[1], lines[0] == lines[1] ? "" : "  (line counts differ)");
    }
  }
  return 0;
}
CPP
"$cxx" -O2 -std=c++20 -I "$source_dir/fileutils/lib/regex/include" -c "$work/ours.cpp" -o "$work/ours.o"
"$cxx" -O2 -c "$work/tre.cpp" -o "$work/tre.o"
"$cxx" -O2 -std=c++20 "$work/main.cpp" "$work/ours.o" "$work/tre.o" \
  "$build/lib/libfileutils_regex.a" "$build/lib/libfileutils_support.a" -ltre -lpthread \
  -o "$work/regex-bench"
"$work/regex-bench" "$megabytes"
