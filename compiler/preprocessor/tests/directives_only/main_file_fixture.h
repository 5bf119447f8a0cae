// A real engine with line maps that reads a main file written to a
// temporary directory; every report is recorded.
#pragma once

#include "engine_fixture.h"

#include "diagnostics/line_map.h"
#include "directives/directives.h"
#include "preprocessor/identifiers.h"
#include "preprocessor/include_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class main_file_fixture : public engine_fixture {
public:
    unsigned line_of(location_t location) { return linemap_line_of(linemap_last_ordinary_map(&maps), location); }

protected:
    void SetUp() override
    {
        engine_fixture::SetUp();
        char pattern[] = "/tmp/pp-modes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }

    void TearDown() override
    {
        release_engine();
        std::filesystem::remove_all(root);
    }

    void release_engine()
    {
        if (engine == nullptr)
            return;
        cpp_free_engine(engine);
        engine = nullptr;
        linemap_release(&maps);
        linemap_free_storage(&maps);
        maps = line_map_set{};
    }

    // An engine whose quote and bracket chains are the temporary directory.
    cpp_engine* start(cpp_language language)
    {
        release_engine();
        line_map_set_init(&maps, 1);
        maps.allocation_size_hook = linemap_exact_allocation_size;
        make_engine(language, &maps);
        chain.name = root.c_str();
        chain.length = static_cast<std::uint32_t>(root.size());
        cpp_set_search_chains(engine, &chain, &chain, false);
        return engine;
    }

    void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream(root + "/" + name, std::ios::binary) << text;
    }

    // Finishes the options and opens the text as the main file.
    void open_main(const std::string& text)
    {
        write_file("main.c", text);
        main_path = root + "/main.c";
        cpp_after_options(engine);
        ASSERT_NE(cpp_open_main_file(engine, main_path.c_str(), false), nullptr);
    }

    bool defined(const char* name)
    {
        return cpp_defined(engine, reinterpret_cast<const unsigned char*>(name), std::char_traits<char>::length(name));
    }

    // The reports as "level:text" lines.
    std::string report_texts()
    {
        std::string out;
        for (const recorded_report& report : reports())
            out += std::to_string(report.level) + ":" + report.text + "\n";
        return out;
    }

    std::string root;
    std::string main_path;
    search_dir chain{};
    line_map_set maps{};
};
