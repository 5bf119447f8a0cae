// A real engine with line maps over a temporary directory tree, a hook that
// records every report, and helpers to build search chains and files.
#pragma once

#include "file_engine_fixture.h"
#include "buffers/buffers.h"
#include "files/files.h"
#include "preprocessor/deps.h"
#include "preprocessor/include_file.h"
#include "preprocessor/seen_file_table.h"

#include "diagnostics/line_map.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// Leaves no seen-file table loaded: a table that cannot be read is dropped.
inline void forget_seen_file_table(cpp_engine* engine)
{
    std::FILE* empty = std::tmpfile();
    _cpp_load_file_entries(engine, empty);
    std::fclose(empty);
}

class include_fixture : public file_engine_fixture {
protected:
    void SetUp() override
    {
        file_engine_fixture::SetUp();
        forget_seen_file_table(engine);
    }

    void TearDown() override
    {
        file_engine_fixture::TearDown();
        forget_seen_file_table(nullptr);
    }

    void make_dir(const std::string& relative) { std::filesystem::create_directories(path(relative)); }

    // A chain record for a directory under the root; the fixture keeps it.
    search_dir* dir(const std::string& relative, unsigned system_level = 0)
    {
        names.push_back(path(relative));
        search_dir& directory = directories.emplace_back();
        directory.name = names.back().c_str();
        directory.system_level = static_cast<unsigned char>(system_level);
        return &directory;
    }

    // Links the directories in order and makes them the chains.
    search_dir* set_chains(std::initializer_list<search_dir*> quote, search_dir* bracket)
    {
        search_dir* previous = nullptr;
        for (search_dir* directory : quote) {
            if (previous)
                previous->next = directory;
            previous = directory;
        }
        cpp_set_search_chains(engine, quote.size() ? *quote.begin() : nullptr, bracket, false);
        return quote.size() ? *quote.begin() : nullptr;
    }

    // Enters a file by absolute path as if included by the client.
    include_file* enter(const std::string& relative, include_kind kind = INC_INCLUDE)
    {
        include_file* file =
            find_file(engine, path(relative).c_str(), internals()->no_search_dir, false, LOOKUP_NORMAL, 0);
        return _cpp_push_file(engine, file, kind, 0) ? file : nullptr;
    }

    std::string buffer_text(const source_buffer* buffer)
    {
        return std::string(reinterpret_cast<const char*>(buffer->buf), buffer->rlimit - buffer->buf);
    }

    std::deque<std::string> names;
    std::deque<search_dir> directories;
};
