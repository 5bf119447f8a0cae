// Extended characters in identifiers: validity by language standard,
// normalization tracking, escapes and UTF-8 spellings, and the identifier
// node of an escaped spelling.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "containers/string_pool.h"
#include "identifier_char_data.h"
#include "literal_engine_fixture.h"

namespace {

class Identifier : public literal_engine {
protected:
    // Starts from a fresh state, so the answer depends on the character and the options alone. The
    // result is 0 for not valid, 1 for valid and 2 for valid except at the start of an identifier.
    int validity(uint32_t c)
    {
        normalization_state state{};
        return char_valid_in_identifier(&engine, c, &state);
    }

    // Feeds the characters after a previous one, returning the level.
    int level_after(uint32_t previous, const std::vector<uint32_t>& characters, unsigned char level = 0)
    {
        // The state starts with a previous character of combining class 0, and level is the worst
        // normalization level met so far.
        normalization_state state{previous, 0, level};
        for (uint32_t c : characters)
            char_valid_in_identifier(&engine, c, &state);
        return state.level;
    }

    // A refused escape is expected to give value 0 and consumed 0.
    struct ucn_result {
        bool accepted;
        uint32_t value;
        size_t consumed;  // bytes after the letter
    };

    // The escape starts with its backslash.
    ucn_result read_ucn(const std::string& escape, int position)
    {
        const auto* text = reinterpret_cast<const unsigned char*>(escape.data());
        const unsigned char* cursor = text + 2;
        normalization_state state{};
        // Differs from the 0 expected on refusal, which shows that the value is written in that
        // case too.
        uint32_t value = 99;
        const bool accepted =
            _cpp_valid_ucn(&engine, &cursor, text + escape.size(), position, &state, &value, nullptr, nullptr);
        return {accepted, value, size_t(cursor - text - 2)};
    }
};

// The table stores only the last character of each range, and a range starts right after the one
// before it. Strictly ascending ends that finish at 0x10FFFF therefore cover every code point
// without gap or overlap.
TEST(IdentifierCharTable, RangesCoverUnicodeInOrder)
{
    // Stops the test for an empty table, where count - 1 below would wrap around.
    ASSERT_GT(identifier_char_range_count, 0u);
    for (size_t i = 1; i < identifier_char_range_count; i++)
        ASSERT_LT(identifier_char_ranges[i - 1].last, identifier_char_ranges[i].last);
    EXPECT_EQ(identifier_char_ranges[identifier_char_range_count - 1].last, 0x10FFFFu);
    EXPECT_EQ(identifier_char_ranges[identifier_char_range_count - 1].flags, 0x380);

    const struct {
        uint32_t first, last;
        uint16_t flags;
        unsigned char combining_class;
    } rows[] = {
        {0x0000, 0x00A7, 0x380, 0},   {0x00A8, 0x00A8, 0x188, 0},   {0x00AA, 0x00AA, 0x1A9, 0},
        {0x00C0, 0x00D6, 0x3AD, 0},   {0x0300, 0x0304, 0x7F8, 230}, {0x0660, 0x0669, 0x3EB, 0},
        {0x1161, 0x1175, 0x7AC, 0},   {0xAC00, 0xD7A3, 0x3A9, 0},   {0xD800, 0xF8FF, 0x380, 0},
        {0xE0100, 0xE01EF, 0x3E8, 0},
    };
    for (const auto& row : rows) {
        size_t i = 0;
        // Finds the first range that ends at or after the character. The scan can't leave the
        // table, because its final range ends at 0x10FFFF, above all the rows.
        while (identifier_char_ranges[i].last < row.first)
            i++;
        // The start is derived from the neighbour: for 0x00AA the range before ends at 0x00A9. The
        // first range has no neighbour and starts at 0.
        const uint32_t first = i ? identifier_char_ranges[i - 1].last + 1 : 0;
        EXPECT_EQ(first, row.first) << std::hex << row.first;
        EXPECT_EQ(identifier_char_ranges[i].last, row.last) << std::hex << row.first;
        EXPECT_EQ(identifier_char_ranges[i].flags, row.flags) << std::hex << row.first;
        EXPECT_EQ(identifier_char_ranges[i].combining_class, row.combining_class) << std::hex << row.first;
    }
}

// Without pedantic, a character passes if one of the standards takes it: 0x00A8 gives 1 although
// C++23 refuses it. With pedantic, only the rules of the selected standard count.
TEST_F(Identifier, ValidityByStandard)
{
    const struct {
        uint32_t c;
        int any, c99, c11, cxx23;  // not pedantic, then pedantic per standard
    } cases[] = {
        {0x00C0, 1, 1, 1, 1},                         // Latin letter
        {0x00A8, 1, 0, 1, 0},                         // diaeresis: C11 only
        {0x00AA, 1, 1, 1, 1}, {0x0300, 2, 0, 2, 2},   // combining grave accent
        {0x0660, 1, 2, 1, 2},                         // Arabic-Indic digit zero
        {0x1161, 1, 0, 1, 1},                         // Hangul Jungseong A
        {0xAC00, 1, 1, 1, 1}, {0xE0100, 1, 0, 1, 2},  // variation selector
        {0x0041, 0, 0, 0, 0},                         // basic characters are never escapes
        {0x0024, 0, 0, 0, 0}, {0x00D7, 0, 0, 0, 0},   // multiplication sign
        {0xD800, 0, 0, 0, 0}, {0xF0000, 0, 0, 0, 0}, {0x110000, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The other options still hold the C++23 choice here, from the fixture or from the end of
        // the previous row, so each row starts alike.
        engine.options.pedantic = 0;
        EXPECT_EQ(validity(c.c), c.any) << std::hex << c.c;
        engine.options.pedantic = 1;
        // The three pedantic checks switch options on cumulatively, so their order matters. C11
        // names stay on when the XID rule is added, and the XID rule wins: 0x00A8 goes from 1 to
        // 0.
        engine.options.xid_name_chars = engine.options.c11_name_chars = 0;
        engine.options.is_c99 = 1;
        EXPECT_EQ(validity(c.c), c.c99) << std::hex << c.c;
        engine.options.c11_name_chars = 1;
        EXPECT_EQ(validity(c.c), c.c11) << std::hex << c.c;
        engine.options.xid_name_chars = 1;
        EXPECT_EQ(validity(c.c), c.cxx23) << std::hex << c.c;
    }
}

// The level rises when a character breaks a normalization form, either by itself or together with
// what precedes it. It starts at 0, and 3 means that the text is not in NFC.
TEST_F(Identifier, NormalizationLevels)
{
    EXPECT_EQ(level_after('q', {0x00C0}), 0);
    EXPECT_EQ(level_after('q', {0x00A8}), 1);  // NFC, not NFKC
    // This letter is excluded from composition, so NFC replaces it by a base letter and a mark
    // even when it stands alone.
    EXPECT_EQ(level_after('q', {0x0958}), 3);  // not NFC
    // An acute accent after e has a composed form and so is not NFC. After q there is none, and
    // the level stays 0.
    EXPECT_EQ(level_after('e', {0x0301}), 3);  // composes with e
    EXPECT_EQ(level_after('q', {0x0301}), 0);
    // Marks must stand in ascending order of combining class, so the dot below (220) may precede
    // the acute accent (230) but not follow it.
    EXPECT_EQ(level_after('q', {0x0301, 0x0323}), 3);  // class 220 after 230
    EXPECT_EQ(level_after('q', {0x0323, 0x0301}), 0);
    EXPECT_EQ(level_after(0x1100, {0x1161}), 2);  // Hangul L V
    // 0xAC00 is a syllable without a final consonant, so the trailing consonant could be merged
    // into it. 0xAC01 already has one, and nothing composes.
    EXPECT_EQ(level_after(0xAC00, {0x11A8}), 2);  // Hangul LV T
    EXPECT_EQ(level_after(0xAC01, {0x11A8}), 0);
    // The character alone would give 1, but the state already holds 2.
    EXPECT_EQ(level_after('q', {0x00A8}, 2), 2);  // never lowered
    EXPECT_TRUE(messages().empty());

    // A character of class 0 becomes the previous one.
    normalization_state state{'q', 0, 0};
    char_valid_in_identifier(&engine, 0x00C0, &state);
    char_valid_in_identifier(&engine, 0x0301, &state);
    // The accent has class 230, so it changes only previous_class. The base letter stays the
    // previous character, and a further mark would still be tested against it.
    EXPECT_EQ(state.previous, 0x00C0u);
    EXPECT_EQ(state.previous_class, 230);
}

// Two kinds of failure are told apart. An accepted escape with an error is consumed, so the
// identifier goes on after it, while a refused one leaves the cursor in place and its characters
// become separate tokens.
TEST_F(Identifier, EscapesInIdentifiers)
{
    // The count includes the braces: {NO SUCH LETTER} is 14 characters plus 2, hence 16. In C++23
    // this unknown name is an error and yields 0xC0 as a substitute value, while C++17 only warns
    // and refuses it. The lower-case name foo is refused even in C++23. The last row passes a
    // letter that is no universal character escape, which gives an internal error report.
    const struct {
        dialect language;
        const char* escape;
        int position;
        ucn_result result;
        std::vector<seen_message> reports;
    } cases[] = {
        {dialect::CXX23, R"(\u00C0)", IDENTIFIER_START, {true, 0xC0, 4}, {}},
        {dialect::CXX23, R"(\u0300)", IDENTIFIER_INSIDE, {true, 0x300, 4}, {}},
        {dialect::CXX23,
         R"(\u0300)",
         IDENTIFIER_START,
         {true, 0x300, 4},
         {an_error("universal character \\u0300 is not valid at the start of an identifier")}},
        {dialect::CXX23,
         R"(\u0041)",
         IDENTIFIER_INSIDE,
         {true, 0x41, 4},
         {an_error("universal character \\u0041 is not valid in an identifier")}},
        {dialect::CXX23,
         R"(\U00110000)",
         IDENTIFIER_INSIDE,
         {true, 0x110000, 8},
         {an_error("universal character \\U00110000 is not valid in an identifier")}},
        {dialect::CXX23, R"(\u12)", IDENTIFIER_INSIDE, {false, 0, 0}, {}},
        {dialect::CXX23, R"(\u{C0})", IDENTIFIER_INSIDE, {true, 0xC0, 4}, {}},
        {dialect::CXX20_STRICT, R"(\u{C0})", IDENTIFIER_INSIDE, {false, 0, 0}, {}},
        {dialect::CXX23,
         R"(\u{})",
         IDENTIFIER_INSIDE,
         {false, 0, 0},
         {a_warning("empty delimited escape sequence; treating it as separate tokens", CPP_WARN_UNICODE)}},
        {dialect::CXX23,
         R"(\u{C0)",
         IDENTIFIER_INSIDE,
         {false, 0, 0},
         {a_warning("'\\u{' not terminated with '}' after \\u{C0; treating it as separate tokens", CPP_WARN_UNICODE)}},
        {dialect::CXX23, R"(\N{LATIN CAPITAL LETTER A WITH GRAVE})", IDENTIFIER_START, {true, 0xC0, 35}, {}},
        {dialect::CXX20_STRICT, R"(\N{LATIN CAPITAL LETTER A WITH GRAVE})", IDENTIFIER_START, {false, 0, 0}, {}},
        {dialect::CXX23, R"(\N)", IDENTIFIER_INSIDE, {false, 0, 0}, {}},
        {dialect::CXX23,
         R"(\N{foo})",
         IDENTIFIER_INSIDE,
         {false, 0, 0},
         {a_warning("\\N{foo} is not a valid universal character; treating it as separate tokens", CPP_WARN_UNICODE)}},
        {dialect::CXX23,
         R"(\N{NO SUCH LETTER})",
         IDENTIFIER_INSIDE,
         {true, 0xC0, 16},
         {an_error("\\N{NO SUCH LETTER} is not a valid universal character")}},
        {dialect::CXX17,
         R"(\N{NO SUCH LETTER})",
         IDENTIFIER_INSIDE,
         {false, 0, 0},
         {a_warning("\\N{NO SUCH LETTER} is not a valid universal character; treating it as separate tokens",
                    CPP_WARN_UNICODE)}},
        {dialect::CXX23,
         R"(\N{SPACE)",
         IDENTIFIER_INSIDE,
         {false, 0, 0},
         {a_warning("'\\N{' not terminated with '}' after \\N{SPACE; treating it as separate tokens",
                    CPP_WARN_UNICODE)}},
        {dialect::CXX23,
         R"(\N{})",
         IDENTIFIER_INSIDE,
         {false, 0, 0},
         {a_warning("empty named universal character escape sequence; treating it as separate tokens",
                    CPP_WARN_UNICODE)}},
        {dialect::CXX23,
         R"(\x0041)",
         IN_LITERAL,
         {true, 0x41, 4},
         {{CPP_LEVEL_ICE, CPP_WARN_NONE, "In _cpp_valid_ucn but not a UCN"}}},
    };
    for (const auto& c : cases) {
        // Selecting the language also resets the other options and clears the reports, so no row
        // sees what an earlier one left.
        use(c.language);
        const ucn_result got = read_ucn(c.escape, c.position);
        EXPECT_EQ(got.accepted, c.result.accepted) << c.escape;
        EXPECT_EQ(got.value, c.result.value) << c.escape;
        EXPECT_EQ(got.consumed, c.result.consumed) << c.escape;
        EXPECT_EQ(messages(), c.reports) << c.escape;
    }
}

// Both escapes are accepted, but only the first is reported, because that report switches the
// option off in the engine.
TEST_F(Identifier, DollarSign)
{
    engine.options.dollars_in_names = 1;
    engine.options.warn_dollars = 1;
    EXPECT_TRUE(read_ucn(R"(\u0024)", IDENTIFIER_INSIDE).accepted);
    EXPECT_TRUE(read_ucn(R"(\u0024)", IDENTIFIER_INSIDE).accepted);
    EXPECT_EQ(messages(), std::vector{a_pedwarn("'$' in identifier or number")});
    EXPECT_EQ(engine.options.warn_dollars, 0);

    // With dollars not allowed in names, the same escape becomes an ordinary invalid character and
    // gets an error instead of the pedantic warning.
    engine.options.dollars_in_names = 0;
    messages().clear();
    read_ucn(R"(\u0024)", IDENTIFIER_INSIDE);
    EXPECT_EQ(messages(), std::vector{an_error("universal character \\u0024 is not valid in an identifier")});
}

// An invalid character inside an identifier is consumed with an error in C++23 but silently
// refused in C11, which still takes the same bytes in a literal. The five-byte form decodes to
// 0x200000, beyond Unicode, and is reported rather than refused. A stray 0xFF, a cut-off sequence
// and empty input are refused without a report.
TEST_F(Identifier, Utf8Characters)
{
    const struct {
        dialect language;
        const char* bytes;
        int position;
        bool accepted;
        uint32_t value;
        // The trailing z in the first row is not counted, which shows that one call reads one
        // character.
        long consumed;
        std::vector<seen_message> reports;
    } cases[] = {
        {dialect::CXX23, "\xc3\xa9z", IDENTIFIER_START, true, 0xE9, 2, {}},
        {dialect::CXX23,
         "\xcc\x80",
         IDENTIFIER_START,
         true,
         0x300,
         2,
         {an_error("extended character \xcc\x80 is not valid at the start of an identifier")}},
        {dialect::CXX23,
         "\xc3\x97",
         IDENTIFIER_INSIDE,
         true,
         0xD7,
         2,
         {an_error("extended character \xc3\x97 is not valid in an identifier")}},
        {dialect::C11, "\xc3\x97", IDENTIFIER_INSIDE, false, 0, 0, {}},
        {dialect::C11, "\xc3\x97", IN_LITERAL, true, 0xD7, 2, {}},
        {dialect::CXX23,
         "\xf8\x88\x80\x80\x80",
         IDENTIFIER_INSIDE,
         true,
         0x200000,
         5,
         {an_error("extended character \xf8\x88\x80\x80\x80 is not valid in an identifier")}},
        {dialect::CXX23, "\xff", IN_LITERAL, false, 0, 0, {}},
        {dialect::CXX23, "\xc3", IN_LITERAL, false, 0, 0, {}},
        {dialect::CXX23, "", IN_LITERAL, false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        use(c.language);
        const auto* text = reinterpret_cast<const unsigned char*>(c.bytes);
        const unsigned char* cursor = text;
        normalization_state state{};
        uint32_t value = 99;
        // The end comes from strlen, so a row can't contain a NUL byte.
        EXPECT_EQ(_cpp_accept_utf8_char(&engine, &cursor, text + std::strlen(c.bytes), c.position, &state, &value),
                  c.accepted)
            << c.bytes;
        EXPECT_EQ(value, c.value) << c.bytes;
        EXPECT_EQ(cursor - text, c.consumed) << c.bytes;
        EXPECT_EQ(messages(), c.reports) << c.bytes;
    }
}

// The pool refers to entries inside these nodes, so they must keep their addresses while more are
// added, which a deque ensures.
std::deque<cpp_identifier_node> node_store;

string_pool_entry* new_node(string_pool*) { return &node_store.emplace_back().entry; }

TEST_F(Identifier, SpellingToUtf8)
{
    engine.identifiers = string_pool_create(6);
    // The pool gets its nodes through this hook, so it has to be set before the first spelling is
    // looked up.
    engine.identifiers->alloc_entry = new_node;
    // Escapes are replaced by UTF-8 and other text is copied, including a backslash that starts no
    // such escape. An unknown name becomes the single byte 0x01, and \N without a brace is read as
    // eight hex digits, so \N00000041 gives A.
    const struct {
        const char* spelling;
        const char* utf8;
    } cases[] = {
        {"plain", "plain"},
        {R"(a\u00e9b)", "a\xc3\xa9"
                        "b"},
        {R"(\U0001F600x)", "\xf0\x9f\x98\x80x"},
        {R"(\u{e9}\N{LATIN SMALL LETTER A WITH ACUTE})", "\xc3\xa9\xc3\xa1"},
        {R"(\N{no such name}\u0024)", "\x01$"},
        {R"(\N00000041)", "A"},
        {R"(a\b)", R"(a\b)"},
    };
    for (const auto& c : cases) {
        const cpp_identifier_node* node = _cpp_identifier_to_utf8(
            &engine, reinterpret_cast<const unsigned char*>(c.spelling), std::strlen(c.spelling));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(node->entry.text), node->entry.length), c.utf8)
            << c.spelling;
    }
    // The literal is split because b is a hex digit and would otherwise be read as part of \xa9.
    const auto* again = reinterpret_cast<const unsigned char*>("a\xc3\xa9"
                                                               "b");
    // Equal text pointers, not just equal text, show that the 4-byte UTF-8 spelling and the 8-byte
    // escaped one lead to the same pool entry.
    EXPECT_EQ(_cpp_identifier_to_utf8(&engine, again, 4)->entry.text,
              _cpp_identifier_to_utf8(&engine, reinterpret_cast<const unsigned char*>(R"(a\u00e9b)"), 8)->entry.text);
    // Even the unknown name above is converted without a report.
    EXPECT_TRUE(messages().empty());
    // The pool is destroyed before the nodes it points to, and the engine, which outlives this
    // test body, must not keep the stale pointer.
    string_pool_destroy(engine.identifiers);
    engine.identifiers = nullptr;
    node_store.clear();
}

}  // namespace
