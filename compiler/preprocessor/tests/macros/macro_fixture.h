// An engine with line maps of one file: definitions are parsed from texts
// as the rest of a "#define" line, uses are read through the expanding
// token loop.
#pragma once

#include "engine_fixture.h"

#include "buffers/buffers.h"
#include "diagnostics/line_map.h"
#include "lines/source_lines.h"
#include "macros/macro_definition.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"
#include "token_stream/token_stream.h"

#include <cstring>
#include <deque>
#include <string>
#include <vector>

// Definitions, a use and its expansion as expand() spells it.
struct expansion_case {
    std::vector<const char*> definitions;
    const char* use;
    const char* expected;
};

class macro_fixture : public engine_fixture {
protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        select(LANG_VAM_C17);
    }

    void TearDown() override
    {
        close();
        engine_fixture::TearDown();
    }

    void close()
    {
        if (engine != nullptr) {
            while (internals()->buffer != nullptr)
                pop_source_buffer(engine);
            cpp_free_engine(engine);
            engine = nullptr;
        }
        if (maps_ready) {
            linemap_release(&maps);
            linemap_free_storage(&maps);
            maps = {};
            maps_ready = false;
        }
        texts.clear();
    }

    // A fresh engine; options may be changed before the first definition.
    cpp_engine* select(cpp_language language)
    {
        close();
        recorded_reports().clear();
        line_map_set_init(&maps, 1);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        maps_ready = true;
        linemap_add_ordinary_map(&maps, LC_ENTER, 0, "macros.c", 1);
        linemap_begin_line(&maps, 1, 100);
        make_engine(language, &maps);
        return engine;
    }

    void push_text(const std::string& text)
    {
        std::string& copy = texts.emplace_back(text + '\n');
        push_source_buffer(engine, reinterpret_cast<const unsigned char*>(copy.data()), text.size(), false);
    }

    // Runs the text as the rest of a "#define" line.
    bool define(const std::string& text)
    {
        push_text(text);
        _cpp_normalize_line(engine);
        engine->in_directive = 1;
        const pp_token* name = _cpp_lex_token(engine);
        engine->directive_location = name->location;
        const bool defined = name->kind == CPP_NAME && _cpp_parse_macro_definition(engine, name->value.ident.node);
        engine->in_directive = 0;
        pop_source_buffer(engine);
        return defined;
    }

    // The expansion of the text, tokens spelled and separated by one space,
    // padding left out.
    std::string expand(const std::string& text)
    {
        push_text(text);
        std::string out;
        for (;;) {
            const pp_token* token = cpp_next_token(engine);
            if (token->kind == CPP_EOF)
                break;
            if (token->kind == CPP_PADDING)
                continue;
            if (!out.empty())
                out += ' ';
            out += reinterpret_cast<const char*>(cpp_token_text(engine, token));
        }
        pop_source_buffer(engine);
        return out;
    }

    // Each case in a fresh engine of the language: the definitions, then the
    // use's expansion, without any report.
    template <std::size_t N>
    void expect_expansions(const expansion_case (&cases)[N], cpp_language language)
    {
        for (const expansion_case& c : cases) {
            select(language);
            for (const char* definition : c.definitions)
                ASSERT_TRUE(define(definition)) << definition;
            EXPECT_EQ(expand(c.use), c.expected) << c.use;
            EXPECT_EQ(report_texts(), "") << c.use;
        }
    }

    ident_node* node(const char* name)
    {
        return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
    }

    std::string report_texts()
    {
        std::string out;
        for (const recorded_report& report : reports())
            out += report.text + "\n";
        return out;
    }

    line_map_set maps{};
    bool maps_ready = false;
    std::deque<std::string> texts;
};
