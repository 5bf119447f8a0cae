// The peer engine the benchmark measures against, behind a small interface
// so that its header and ours never meet in one translation unit.
#ifndef TARVEL_SUPPORT_REGEX_BENCH_PEER_ENGINE_H
#define TARVEL_SUPPORT_REGEX_BENCH_PEER_ENGINE_H

#include <memory>

class line_matcher {
public:
    virtual ~line_matcher() = default;
    // Whether the pattern matches somewhere in the NUL-terminated line.
    virtual bool matches(const char* line) = 0;
};

// Compiled with extended syntax and no sub-matches; null when the pattern
// does not compile.
std::unique_ptr<line_matcher> make_peer_matcher(const char* pattern);
std::unique_ptr<line_matcher> make_own_matcher(const char* pattern);

#endif
