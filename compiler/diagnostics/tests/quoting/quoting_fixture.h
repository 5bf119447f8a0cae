// An engine quoting source into memory, over one real source file whose
// lines the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

#include "diagnostics/annotated_location.h"
#include "diagnostics/diagnostic.h"
#include "diagnostics/color.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/range_labeler.h"
#include "diagnostics/source_file_cache.h"
#include "diagnostics/source_quoting.h"
#include "engine_fixture.h"

class quoting : public captured_engine {
protected:
    void TearDown() override
    {
        captured_engine::TearDown();
        if (!path.empty())
            std::remove(path.c_str());
        if (!dir.empty())
            rmdir(dir.c_str());
    }

    // Writes the source file and maps its lines.
    void source(const std::string& text, int lines = 0)
    {
        char pattern[] = "/tmp/quoting-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/t.c";
        std::ofstream(path, std::ios::binary) << text;
        if (lines == 0)
            for (char c : text)
                lines += c == '\n';
        map_file(path.c_str(), lines);
        engine->show_source = true;
    }

    location_t range(int line, int first, int last) { return range(line, first, line, last, first); }
    location_t range(int line1, int first, int line2, int last, int caret_column)
    {
        return location_make(at(line1, caret_column), at(line1, first), at(line2, last));
    }

    // The excerpt quoted under an error at where: the output after the
    // message line.
    std::string quote(annotated_location& where)
    {
        const size_t before = output().size();
        error_at(&where, "m");
        std::string text = output().substr(before);
        const size_t message_end = text.find('\n');
        return message_end == std::string::npos ? "" : text.substr(message_end + 1);
    }
    // The excerpt of a direct call, rows prefixed with the printer's prefix.
    std::string quote_as(annotated_location& where, diagnostic_kind kind)
    {
        const size_t before = output().size();
        diagnostic_quote_source(engine, &where, kind);
        pp_flush_output(engine->printer);
        return output().substr(before);
    }
    std::string quote(location_t loc)
    {
        annotated_location where(&maps, loc);
        return quote(where);
    }

    std::string dir;
    std::string path;
};
