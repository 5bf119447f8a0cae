// Evaluates controlling expressions through a real engine: the expression is
// the first line of a main file, read as a directive line with the lexer
// and the macro-expanding token loop.
#pragma once

#include "file_engine_fixture.h"
#include "buffers/buffers.h"
#include "expressions/expressions.h"
#include "macros/macro_definition.h"
#include "token_stream/token_stream.h"
#include "lines/source_lines.h"
#include "preprocessor/engine.h"
#include "preprocessor/identifiers.h"

#include "diagnostics/charset_conversion.h"
#include "diagnostics/line_map.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using option_setter = std::function<void(cpp_option_set&)>;

class condition_fixture : public file_engine_fixture {
protected:
    // A fresh engine whose main file holds the expression as its first line,
    // ready to read it as a directive; setup may add macros first.
    void start_engine(const std::string& expression, cpp_language language = LANG_VAM_C17,
                      const option_setter& options = {}, const std::function<void()>& setup = {})
    {
        create_engine(language);
        if (options)
            options(engine->options);
        cpp_after_options(engine);
        cpp_open_converters(engine);
        cpp_define_builtins(engine, 1);
        if (setup)
            setup();
        const std::string file = root + "/expression.c";
        std::ofstream(file, std::ios::binary) << expression << "\n";
        ASSERT_NE(cpp_open_main_file(engine, file.c_str(), false), nullptr);
        ASSERT_TRUE(cpp_next_line(engine));
        recorded_reports().clear();
        engine->in_directive = 1;
        cpp_internals(engine)->state.in_condition = 1;
    }

    bool evaluate(const std::string& expression, cpp_language language = LANG_VAM_C17,
                  const option_setter& options = {}, bool is_if = true)
    {
        start_engine(expression, language, options);
        return _cpp_evaluate_condition(engine, is_if);
    }

    // Runs the text as the rest of a "#define" line.
    bool define(const std::string& text)
    {
        std::string& copy = definitions.emplace_back(text + '\n');
        push_source_buffer(engine, reinterpret_cast<const unsigned char*>(copy.data()), text.size(), false);
        _cpp_normalize_line(engine);
        engine->in_directive = 1;
        const pp_token* name = _cpp_lex_token(engine);
        engine->directive_location = name->location;
        const bool defined = name->kind == CPP_NAME && _cpp_parse_macro_definition(engine, name->value.ident.node);
        engine->in_directive = 0;
        pop_source_buffer(engine);
        return defined;
    }

    ident_node* node(const char* name)
    {
        return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
    }

    std::deque<std::string> definitions;
};
