// A real engine in traditional mode reading a main file: the output is
// every logical line, each ended by a newline.
#pragma once

#include "main_file_fixture.h"

#include "diagnostics/charset_conversion.h"
#include "directives/directives.h"
#include "preprocessor/traditional.h"

#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>

class traditional_test : public main_file_fixture {
protected:
    // Every logical line of output, each ended by a newline; the definitions
    // ("NAME(params) body") are made first.
    std::string preprocess(std::initializer_list<const char*> definitions, const std::string& text,
                           cpp_language language = LANG_VAM_C89)
    {
        begin(text, language);
        for (const char* definition : definitions)
            define(definition);
        return read_output();
    }

    // An engine in traditional mode with the text as its main file.
    void begin(const std::string& text, cpp_language language = LANG_VAM_C89)
    {
        start(language);
        engine->options.traditional = 1;
        configure();
        open_main(text);
        cpp_open_converters(engine);
    }

    std::string read_output()
    {
        std::string out;
        const trad_output& line = internals()->trad_out;
        while (trad_read_line(engine))
            out += std::string(line.base, line.cursor) + "\n";
        return out;
    }

    virtual void configure() {}

    // Runs "#define" on the definition.
    void define(const char* definition)
    {
        const std::string& line = definition_texts.emplace_back(std::string(definition) + "\n");
        exec_directive_text(engine, ROW_DEFINE, line.data(), line.size());
    }

    const macro_def* lookup_macro(const char* name)
    {
        const ident_node* node = cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
        return node_type(node) == NODE_USER_MACRO ? node->value.macro : nullptr;
    }

    std::deque<std::string> definition_texts;
};
