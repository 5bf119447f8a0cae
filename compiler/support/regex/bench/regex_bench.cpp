// Line-by-line search of a text with a fixed set of patterns, by this
// engine and by the peer engine, as grep would run it: MB/s of each, the
// median of several runs, and the ratio of the two.
//
//   support_regex_bench TEXT-FILE [RUNS]
#include "peer_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct bench_pattern {
    const char* kind;
    const char* text;
};

// The backslashes are doubled for C++: the groups pattern ends in \( and so matches a literal
// parenthesis, and \\1 reaches the engines as the back-reference \1.
const bench_pattern patterns[] = {
    {"literal", "regex_pattern"},
    {"alternation of words", "include|define|return|static"},
    {"bracket run and suffix", "[a-z]+ing"},
    {"groups", "([a-z]+)_([a-z]+)\\("},
    {"anchors", "^#include <.*>$"},
    {"back-reference", "([a-z])\\1[a-z]*_"},
};

struct run_result {
    double seconds;
    long matched;
};

// The clock covers the matching calls and the loop around them; reading the file and compiling the
// pattern happen before it starts.
run_result search_lines(line_matcher& matcher, const std::vector<std::string>& lines)
{
    // A steady clock cannot jump when the system time is adjusted, so the difference is never
    // negative.
    const auto start = std::chrono::steady_clock::now();
    long matched = 0;
    for (const std::string& line : lines)
        matched += matcher.matches(line.c_str()) ? 1 : 0;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), matched};
}

// Median MB/s over `runs` searches; the match count of the last run.
double median_rate(line_matcher& matcher, const std::vector<std::string>& lines, double megabytes, int runs,
                   long* matched)
{
    std::vector<double> rates;
    for (int i = 0; i < runs; ++i) {
        const run_result result = search_lines(matcher, lines);
        rates.push_back(megabytes / result.seconds);
        *matched = result.matched;
    }
    std::sort(rates.begin(), rates.end());
    // For an even number of runs this takes the upper of the two middle rates: with 4 runs it is
    // index 2, the third smallest. It needs at least one run, which main ensures.
    return rates[rates.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEXT-FILE [RUNS]\n", argv[0]);
        return 2;
    }
    // Text that is not a number gives 0 from atoi, and max raises that and negative counts to 1.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 2;
    }
    std::vector<std::string> lines;
    double bytes = 0;
    for (std::string line; std::getline(in, line);) {
        // getline strips the newline, so one byte is added back for it: a line "ab" counts as 3
        // bytes.
        bytes += static_cast<double>(line.size()) + 1;
        lines.push_back(line);
    }
    const double megabytes = bytes / 1e6;
    std::printf("%.1f MB in %zu lines, median of %d runs\n", megabytes, lines.size(), runs);
    std::printf("%-24s %-32s %10s %10s %7s %9s\n", "pattern", "", "own MB/s", "peer MB/s", "ratio", "matches");
    int status = 0;
    for (const bench_pattern& p : patterns) {
        auto own = make_own_matcher(p.text);
        auto peer = make_peer_matcher(p.text);
        // A pattern that either engine rejects is reported and skipped, and the remaining patterns
        // still run; the exit status becomes 1.
        if (!own || !peer) {
            std::printf("%-24s %-32s does not compile\n", p.kind, p.text);
            status = 1;
            continue;
        }
        long own_matched = 0;
        long peer_matched = 0;
        const double own_rate = median_rate(*own, lines, megabytes, runs, &own_matched);
        const double peer_rate = median_rate(*peer, lines, megabytes, runs, &peer_matched);
        // A ratio above 1 means the own engine is faster. Differing match counts are marked in the
        // row but do not change the exit status.
        std::printf("%-24s %-32s %10.1f %10.1f %6.2fx %9ld%s\n", p.kind, p.text, own_rate, peer_rate,
                    own_rate / peer_rate, own_matched, own_matched == peer_matched ? "" : " (peer differs)");
    }
    return status;
}
