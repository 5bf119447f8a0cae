// The body of a brace group after its ":", found and terminated for the
// interpreter. The outermost body that runs is copied once, together with the
// closing brace of every "{" in it; bodies nested in it are terminated in
// place and their ends found by skipping nested groups, so memory and time
// stay proportional to the text however deep groups nest.
#pragma once

struct brace_body_copy;

class brace_body {
public:
    // position follows the ":" or ";" that starts the body.
    explicit brace_body(const char* position);
    brace_body(const brace_body&) = delete;
    brace_body& operator=(const brace_body&) = delete;
    ~brace_body();

    // The ";" or "}" that ends the body.
    const char* stop() const { return stop_; }
    // "%*" appears at the body's own nesting level.
    bool uses_match() const { return uses_match_; }
    // The body without its trailing blanks, terminated; valid until this
    // object goes.
    const char* text();

private:
    const char* start_;
    const char* stop_;
    const char* end_;
    bool uses_match_ = false;
    brace_body_copy* host_ = nullptr;  // the copy that holds a nested body
    brace_body_copy* own_ = nullptr;   // the copy made of an outermost body
    bool terminated_ = false;          // the nested body's end is written over
    char saved_ = '\0';
    const char* saved_limit_ = nullptr;
};

// Frees the copies of bodies whose interpretation never ended (a fatal error
// left it with a jump): the interpreter's reset.
void release_brace_body_copies();
