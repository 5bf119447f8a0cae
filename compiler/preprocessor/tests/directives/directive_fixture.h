// Whole translation units in a temporary directory, read through a real
// engine whose diagnostic hook records every report.
#pragma once

#include "file_engine_fixture.h"
#include "conditionals/conditionals.h"
#include "directives/directives.h"
#include "pragmas/pragmas.h"

#include "diagnostics/line_map.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/include_file.h"
#include "preprocessor/macros.h"
#include "preprocessor/token_spelling.h"
#include "token_stream/token_stream.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

class directive_fixture : public file_engine_fixture {
protected:
    void SetUp() override
    {
        file_engine_fixture::SetUp();
        search_the_root();
    }

    // A fresh engine whose bracket chain is the temporary root.
    void make_engine(cpp_language language)
    {
        create_engine(language);
        search_the_root();
    }

    void search_the_root()
    {
        bracket.name = root.c_str();
        bracket.length = static_cast<std::uint32_t>(root.size());
        cpp_set_search_chains(engine, &bracket, &bracket, false);
    }

    ident_node* lookup(const char* name)
    {
        return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
    }

    // Opens the text as the main file "main.c".
    void open(const std::string& text)
    {
        write_file("main.c", text);
        open_main();
    }

    void open_main()
    {
        cpp_after_options(engine);
        ASSERT_NE(cpp_open_main_file(engine, path("main.c").c_str(), false), nullptr);
    }

    // The tokens handed out outside directives and skipped groups, one
    // line of text per source line, tokens separated by one space. A "#"
    // that starts a line runs its directive, as in the token source.
    std::string read_all()
    {
        std::string out;
        for (;;) {
            const pp_token* token = next_lexed_token(engine);
            bool line_start = token->flags & TF_BOL;
            if (line_start && token->kind == CPP_HASH &&
                _cpp_run_directive_line(engine, (token->flags & TF_PREV_WHITE) != 0)) {
                if (internals()->directive_result.kind == CPP_PADDING)
                    continue;
                token = &internals()->directive_result;
            }
            if (token->kind == CPP_EOF)
                return out;
            internals()->guard_valid = 0;
            if (engine->skipping || token->kind == CPP_PADDING)
                continue;
            if (!out.empty())
                out += line_start ? "\n" : " ";
            out += token->kind == CPP_PRAGMA       ? "<pragma " + std::to_string(token->value.pragma_number) + ">"
                   : token->kind == CPP_PRAGMA_EOL ? std::string("<eol>")
                                                   : reinterpret_cast<const char*>(cpp_token_text(engine, token));
        }
    }

    std::string run(const std::string& text)
    {
        open(text);
        return read_all();
    }

    // The macro's definition as "NAME(params) body", or "-" when the name
    // is no user macro.
    std::string definition(const char* name)
    {
        ident_node* node = lookup(name);
        if (node_type(node) != NODE_USER_MACRO)
            return "-";
        const unsigned char* text = cpp_macro_definition_text(engine, node);
        return text ? reinterpret_cast<const char*>(text) : "-";
    }

    // The reports' texts, in order.
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        for (const recorded_report& report : reports())
            texts.push_back(report.text);
        return texts;
    }

    search_dir bracket{};
};
