// A real engine with line maps, a hook that records every report, and a
// temporary directory for files the tests open.
#pragma once

#include "file_engine_fixture.h"
#include "buffers/buffers.h"
#include "builtins/builtin_texts.h"
#include "builtins/builtins.h"
#include "preprocessor/engine.h"
#include "preprocessor/identifiers.h"

#include "diagnostics/line_map.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class builtin_fixture : public file_engine_fixture {
protected:
    ident_node* node(const char* name)
    {
        return cpp_lookup(engine, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
    }

    // A text buffer that belongs to no file; the engine pops it at release.
    void push_text(const char* text)
    {
        const std::size_t length = std::strlen(text);
        auto* copy = static_cast<unsigned char*>(std::malloc(length + 1));
        std::memcpy(copy, text, length + 1);
        push_source_buffer(engine, copy, length, true)->to_free = copy;
    }

    static std::string text_of(const unsigned char* text) { return reinterpret_cast<const char*>(text); }
};
