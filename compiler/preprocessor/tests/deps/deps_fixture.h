// A dependency record owned by a test, and its rules written to a string.
#pragma once

#include "preprocessor/deps.h"
#include "preprocessor/engine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

class DepsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = cpp_new_engine(LANG_VAM_C17, nullptr, nullptr);
        cpp_internals(engine)->deps = deps_new();
    }

    void TearDown() override
    {
        // The test owns the record. It is deleted before the engine, and the pointer is cleared so
        // that cpp_free_engine cannot reach it. A test that has already dropped the record brings
        // a null pointer here.
        deps_delete(deps());
        cpp_internals(engine)->deps = nullptr;
        cpp_free_engine(engine);
    }

    deps_state* deps() { return cpp_internals(engine)->deps; }

    void add_deps(const std::vector<const char*>& names)
    {
        for (const char* name : names)
            deps_add_dep(deps(), name);
    }

    std::string emit(unsigned wrap_column = 72)
    {
        char* text = nullptr;
        std::size_t size = 0;
        std::FILE* stream = open_memstream(&text, &size);
        deps_emit(engine, stream, wrap_column);
        // The text and size of a memory stream are final only once it is closed, and the buffer is
        // then the caller's to free.
        std::fclose(stream);
        std::string result(text, size);
        std::free(text);
        return result;
    }

    static std::vector<std::string> names(const deps_array<char*>& list)
    {
        // Copies the names, so the result outlives the record.
        return std::vector<std::string>(list.elements, list.elements + list.count);
    }

    cpp_engine* engine = nullptr;
};
