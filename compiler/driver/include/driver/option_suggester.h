// "Did you mean" suggestions and shell completion over the option spellings.
#pragma once

#include "containers/heap_vector.h"

class option_suggester {
public:
    option_suggester() = default;
    ~option_suggester();
    option_suggester(const option_suggester&) = delete;
    option_suggester& operator=(const option_suggester&) = delete;

    // The closest spelling (without "-") to a name without "-", or null.
    const char* suggest_option(const char* name);
    // Appends "-" + every spelling starting with prefix (one "-" of it dropped).
    void get_completions(const char* prefix, heap_vector<char*>* results);
    void print_completions(const char* prefix);

    void build_option_suggestions(const char* prefix);
    const heap_vector<char*>* spellings() const { return spellings_; }

private:
    heap_vector<char*>* spellings_ = nullptr;
};
