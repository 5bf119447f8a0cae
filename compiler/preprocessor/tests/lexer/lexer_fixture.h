// A real engine lexing one text buffer with line maps of one file; its
// diagnostic hook records every report.
#pragma once

#include "buffers/buffers.h"
#include "preprocessor/engine.h"
#include "preprocessor/lexer.h"
#include "preprocessor/token_spelling.h"
#include "token_stream/token_stream.h"

#include "diagnostics/annotated_location.h"
#include "diagnostics/line_map.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

// One diagnostic as the hook saw it, with its message already formatted, because the argument list
// is gone once the hook returns.
struct lexer_report {
    cpp_diagnostic_level level;
    cpp_warning_reason reason;
    std::string text;
    unsigned ranges;
    int column;  // of the primary location, 0 when there is none
};

// The hook is a plain function without a fixture pointer, so the reports need a place both can
// reach. A static local of an inline function is one object for the whole program, even when
// several test files include this header.
inline std::vector<lexer_report>& lexer_reports()
{
    static std::vector<lexer_report> reports;
    return reports;
}

inline bool record_lexer_report(cpp_engine*, cpp_diagnostic_level level, cpp_warning_reason reason,
                                annotated_location* location, const char* message, va_list* arguments)
{
    va_list copy;
    // Formatting consumes an argument list, so it works on a copy and leaves the caller's list
    // usable. Messages longer than 511 characters are cut.
    va_copy(copy, *arguments);
    char text[512];
    std::vsnprintf(text, sizeof text, message, copy);
    va_end(copy);
    // The location may be null or hold no range; expanded(0) is asked for only when there is a
    // range, and the column is 0 otherwise.
    const bool located = location && location->range_count();
    lexer_reports().push_back(
        {level, reason, text, located ? location->range_count() : 0, located ? location->expanded(0).column : 0});
    return true;
}

struct lexed_token {
    pp_token_kind kind;
    std::uint16_t flags;
    std::string spelling;
};

class lexer_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reports outlive a test, so they are emptied here. The maps must be ready before
        // select(), which hands their address to the new engine.
        lexer_reports().clear();
        line_map_set_init(&maps, 1);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        linemap_add_ordinary_map(&maps, LC_ENTER, 0, "lexer.c", 1);
        linemap_begin_line(&maps, 1, 100);
        global_line_maps = &maps;  // reports expand their locations with it
        select(LANG_VAM_C17);
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the engine was given a pointer to the maps, so it goes first.
        cpp_free_engine(engine);
        global_line_maps = nullptr;
        linemap_release(&maps);
        linemap_free_storage(&maps);
    }

    // A fresh engine for the language; options may be changed until lexing starts.
    cpp_engine* select(cpp_language language)
    {
        if (engine)
            cpp_free_engine(engine);
        engine = cpp_new_engine(language, nullptr, &maps);
        engine->on_diagnostic = record_lexer_report;
        // The new engine has not seen cpp_after_options yet; this makes the next open() run it.
        options_done = false;
        return engine;
    }

    void open(const std::string& source)
    {
        if (!options_done) {
            cpp_after_options(engine);
            options_done = true;
        }
        // The stored text has one newline more than the size passed on, so the byte just past the
        // buffer is a newline: "x" is stored as two bytes and pushed with size 1.
        texts.push_back(source + '\n');
        const std::string& text = texts.back();
        push_source_buffer(engine, reinterpret_cast<const unsigned char*>(text.data()), source.size(), false);
    }

    // Through the token runs, which grow when a line is long.
    pp_token* next() { return next_lexed_token(engine); }

    std::string spell(const pp_token* token)
    {
        // The token length serves as an upper bound; the returned end tells how many bytes were
        // written.
        std::vector<unsigned char> room(cpp_token_length(token) + 1);
        unsigned char* end = cpp_write_token_spelling(engine, token, room.data(), false);
        return std::string(room.begin(), room.begin() + (end - room.data()));
    }

    // Every token up to the end of the text, EOF excluded.
    std::vector<lexed_token> lex(const std::string& source)
    {
        open(source);
        std::vector<lexed_token> tokens;
        for (pp_token* token = next(); token->kind != CPP_EOF; token = next()) {
            // Kinds without a spelling get an empty string instead of a call to spell(). The text
            // is copied at once, so the result does not depend on the engine's token storage.
            const bool spellable = cpp_token_spelling_category(token->kind) != SPELL_NONE;
            tokens.push_back({token->kind, token->flags, spellable ? spell(token) : std::string()});
        }
        return tokens;
    }

    // The kinds and spellings as "KIND:spelling" words.
    std::string lex_summary(const std::string& source)
    {
        std::string out;
        // For example, `a+` gives "NAME:a +:+". The first part is the kind, which for an operator
        // is its usual text.
        for (const lexed_token& token : lex(source)) {
            if (!out.empty())
                out += ' ';
            out += cpp_token_kind_text(token.kind);
            out += ':';
            out += token.spelling;
        }
        return out;
    }

    const std::vector<lexer_report>& reports() { return lexer_reports(); }
    std::string report_texts()
    {
        std::string out;
        // One line per report, so an empty result means that nothing was reported.
        for (const lexer_report& report : reports())
            out += report.text + "\n";
        return out;
    }

    cpp_engine_internals* internals() { return cpp_internals(engine); }

    line_map_set maps{};
    cpp_engine* engine = nullptr;
    bool options_done = false;
    std::deque<std::string> texts;  // stable: the buffers point into them
};
