// A real engine with line maps, a hook that records every report, and a
// temporary directory for files the tests open.
#pragma once

#include "recorded_report.h"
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

class builtin_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorded_reports().clear();
        char pattern[] = "/tmp/pp-builtins-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        line_map_set_init(&maps, BUILTINS_LOCATION);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        engine = cpp_new_engine(LANG_VAM_C17, nullptr, &maps);
        engine->on_diagnostic = record_report;
    }

    void TearDown() override
    {
        cpp_free_engine(engine);
        linemap_release(&maps);
        linemap_free_storage(&maps);
        std::filesystem::remove_all(root);
    }

    cpp_engine_internals* internals() { return cpp_internals(engine); }
    const std::vector<recorded_report>& reports() { return recorded_reports(); }

    std::string path(const std::string& name) { return root + "/" + name; }

    void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }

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

    line_map_set maps{};
    cpp_engine* engine = nullptr;
    std::string root;
};
