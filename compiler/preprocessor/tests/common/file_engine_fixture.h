// A real engine with line maps and the recording diagnostic hook, and a
// temporary directory for the files a test has the engine read.
#pragma once

#include "preprocessor/engine.h"
#include "recorded_report.h"

#include "diagnostics/line_map.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class file_engine_fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pp-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        create_engine(LANG_VAM_C17);
    }

    void TearDown() override
    {
        release_engine();
        std::filesystem::remove_all(root);
    }

    // A fresh engine for the language, with fresh line maps and no reports.
    void create_engine(cpp_language language)
    {
        release_engine();
        recorded_reports().clear();
        line_map_set_init(&maps, BUILTINS_LOCATION);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        engine = cpp_new_engine(language, nullptr, &maps);
        engine->on_diagnostic = record_report;
    }

    void release_engine()
    {
        if (engine == nullptr)
            return;
        cpp_free_engine(engine);
        linemap_release(&maps);
        linemap_free_storage(&maps);
        maps = line_map_set{};
        engine = nullptr;
    }

    cpp_engine_internals* internals() { return cpp_internals(engine); }
    const std::vector<recorded_report>& reports() { return recorded_reports(); }

    // The absolute path of a name under the temporary root.
    std::string path(const std::string& relative) { return root + "/" + relative; }

    void write_file(const std::string& relative, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << text;
    }

    std::string root;
    line_map_set maps{};
    cpp_engine* engine = nullptr;
};
