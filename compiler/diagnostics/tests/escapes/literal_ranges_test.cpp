// The source range of every byte of an interpreted literal, as substring
// locations collect them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/line_map.h"
#include "diagnostics/location_expansion.h"
#include "diagnostics/substring_locations.h"
#include "literal_engine_fixture.h"

namespace {

// Literal tokens on line 1 of a main file, each at a given column.
class LiteralRanges : public literal_engine {
protected:
    // The map set has to exist before any location is made. column_of gives expand_location_1 no
    // set, so global_line_maps and engine.line_maps both point at this one.
    void SetUp() override
    {
        literal_engine::SetUp();
        line_map_set_init(&set, BUILTINS_LOCATION);
        set.allocation_size_hook = linemap_exact_allocation_size;
        global_line_maps = &set;
        linemap_add_ordinary_map(&set, LC_ENTER, 0, "a.c", 1);
        linemap_begin_line(&set, 1, 100);
        linemap_column_location(&set, 80);
        engine.line_maps = &set;
    }
    // The set's storage is freed before the base class tears down, and the global pointer is
    // cleared because the set is a member that dies with the fixture.
    void TearDown() override
    {
        linemap_release(&set);
        linemap_free_storage(&set);
        global_line_maps = nullptr;
        literal_engine::TearDown();
    }

    location_t column(int c) { return linemap_line_column_location(&set, &set.ordinary_maps[0], 1, c); }

    static int column_of(location_t loc) { return expand_location_1(loc, false, ASPECT_CARET).column; }

    struct token {
        std::string spelling;
        int column;
    };

    // "start-finish" columns of each byte, the NUL included; "failed" when
    // the interpretation fails.
    std::string ranges_of(const std::vector<token>& tokens, cpp_token_kind kind = CPP_STRING)
    {
        std::vector<string_piece> pieces;
        std::vector<string_location_reader> readers;
        for (const auto& t : tokens) {
            // The pieces only point into the spellings, so the tokens must outlive the call below.
            pieces.push_back({reinterpret_cast<const unsigned char*>(t.spelling.data()), t.spelling.size()});
            // Readers and pieces are matched by index, one reader for each token, starting at the
            // column of the token's first character.
            readers.emplace_back(column(t.column), &set);
        }
        substring_ranges ranges;
        // A null result means success. Any other result is the reason, which becomes the return
        // value in place of the columns.
        if (const char* why = cpp_string_ranges(&engine, pieces.data(), readers.data(), pieces.size(), &ranges, kind))
            return why;
        std::string out;
        for (int i = 0; i < ranges.count(); i++) {
            if (i)
                out += ' ';
            out += std::to_string(column_of(ranges[i].start)) + "-" + std::to_string(column_of(ranges[i].finish));
        }
        return out;
    }

    line_map_set set{};
};

TEST_F(LiteralRanges, EveryByteGetsItsSourceRange)
{
    EXPECT_EQ(ranges_of({{R"("a\x41\u00e9")", 1}}), "2-2 3-6 7-12 7-12 13-13");
    // The u8 prefix and quote fill columns 1 to 3. The second token starts at 10, so \n is 11-12
    // and the 13 characters of \N{DIGIT ONE} are 13-25. Only the last token's closing quote yields
    // a NUL range.
    EXPECT_EQ(ranges_of({{R"(u8"ab")", 1}, {R"("\n\N{DIGIT ONE}")", 10}}, CPP_UTF8STRING), "4-4 5-5 11-12 13-25 26-26");
    // In a raw string the NUL is placed on the closing parenthesis, column 11, not on the final
    // quote at 13.
    EXPECT_EQ(ranges_of({{R"(R"x(a\)x")", 5}}), "9-9 10-10 11-11");
    // The empty \x{} at 11-14 makes no byte and therefore no range, so the next entry is the NUL
    // at 15.
    EXPECT_EQ(ranges_of({{R"("\101\o{7}\x{}")", 1}}), "2-5 6-10 15-15");
}

TEST_F(LiteralRanges, ReportsAreSilencedAndFailuresReturnAReason)
{
    // Both escapes draw reports when a string is interpreted normally; here their ranges come back
    // and no message is recorded.
    EXPECT_EQ(ranges_of({{R"("\q\u0041")", 1}}), "2-3 4-9 10-10");
    EXPECT_TRUE(messages().empty());
    // The fixture's own handler must be in place again after the call, or later reports would be
    // lost.
    EXPECT_EQ(engine.on_diagnostic, record);

    EXPECT_EQ(ranges_of({{"abc", 1}}), "cpp_interpret_string_1 failed");
    EXPECT_EQ(ranges_of({{R"(L"a")", 1}}, CPP_WSTRING), "execution character set != source character set");
}

TEST_F(LiteralRanges, ReadersAndRangesGoTogether)
{
    // Ranges can be collected only with readers to take them from, so passing just one of the two
    // ends the process. EXPECT_DEATH runs each call in a child process, which leaves this engine
    // usable.
    const std::string spelling = R"("a")";
    const counted_string token{uint32_t(spelling.size()), reinterpret_cast<const unsigned char*>(spelling.data())};
    string_location_reader reader(column(1), &set);
    substring_ranges ranges;
    EXPECT_DEATH(cpp_interpret_string_1(&engine, &token, 1, nullptr, CPP_STRING, &reader, nullptr),
                 "cpp_interpret_string_1");
    EXPECT_DEATH(cpp_interpret_string_1(&engine, &token, 1, nullptr, CPP_STRING, nullptr, &ranges),
                 "cpp_interpret_string_1");
}

}  // namespace
