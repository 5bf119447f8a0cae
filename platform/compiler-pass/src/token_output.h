// Preprocessed text from the engine's tokens: each token's spelling, with a
// space where the source had white space or where two tokens would
// otherwise lex differently, and every source line on its own output line.
#pragma once

#include "output_lines.h"
#include "token_origins.h"

#include "preprocessor/engine.h"

#include <cstdio>

class token_output {
public:
    token_output(cpp_engine* engine, output_lines& lines, std::FILE* out) : engine_(engine), lines_(lines), out_(out) {}

    // The engine starts a new source line with this token.
    void line_changed(const pp_token* first);
    // Every token handed out by the engine, padding included; location is
    // its virtual location when known, else 0.
    void print(const pp_token* token, location_t location = 0);
    // Each token written is recorded there (null: nowhere).
    void record_origins(token_origins* origins) { origins_ = origins; }
    // A directive line of its own ("#pragma", "#ident") at the location;
    // the tokens printed next follow its name after one space, whatever
    // padding came before it.
    void start_directive(location_t location, const char* name);

private:
    bool needs_space(const pp_token* token) const;
    void start_text(const pp_token* token);

    cpp_engine* engine_;
    output_lines& lines_;
    std::FILE* out_;
    token_origins* origins_ = nullptr;
    pp_token previous_{};  // a copy: the engine reuses token slots
    bool have_previous_ = false;
    bool padding_seen_ = false;    // since the previous token
    int white_from_padding_ = -1;  // -1: no padding decided the spacing
    unsigned indent_ = 0;          // spaces before the first token of the line
};
