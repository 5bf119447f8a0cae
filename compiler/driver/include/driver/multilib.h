// Choosing the variant of the target libraries that matches the command line.
#pragma once

#include <cstddef>

// The multilib texts: each also the text of its named spec.
struct multilib_texts {
    const char* select;
    const char* matches;
    const char* exclusions;
    const char* reuse;
    const char* defaults;
    const char* options;
    const char* extra;
};
// The texts as the named specs hold them now.
multilib_texts current_multilib_texts();

// Builds the built-in texts into the multilib named specs.
void build_multilib_specs();

class used_switch_matcher {
public:
    bool is_used(const char* text, std::size_t length);
    void release();

private:
    struct entry {
        const char* text;
        std::size_t length;
    };
    void build();
    entry* entries_ = nullptr;
    std::size_t count_ = 0;
    bool built_ = false;
};

void select_multilib();
// -print-multi-lib.
void print_multilib_listing();
// Forgets the default switches and the cache of a finished run.
void reset_multilib_state();
