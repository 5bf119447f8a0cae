// An engine with a machine-readable output format, a private directory for
// the written files and helpers to read them back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine_fixture.h"
#include "strict_json.h"

class output_engine : public captured_engine {
protected:
    void SetUp() override
    {
        captured_engine::SetUp();
        char pattern[] = "/tmp/diagnostics-json-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory = pattern;
    }

    void TearDown() override
    {
        captured_engine::TearDown();
        std::system(("rm -rf '" + directory + "'").c_str());
    }

    std::string path(const std::string& name) const { return directory + "/" + name; }

    void write_file(const std::string& name, const std::string& content) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << content;
    }

    static std::string read_file(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        if (!in)
            return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A JSON text the outputs wrote, which a strict reader must accept.
    static std::string strict_json(const std::string& text)
    {
        EXPECT_EQ(strict_json_error(text), "") << text;
        return text;
    }

    static bool exists(const std::string& name) { return std::ifstream(name).good(); }

    // Finishes the engine, which writes the document of the file formats.
    void finish() { diagnostic_engine_finish(engine); }

    std::string directory;
};
