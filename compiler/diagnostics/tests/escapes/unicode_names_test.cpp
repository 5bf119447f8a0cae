/*
 * Looks up Unicode character names and compares the code points found. One route needs the exact
 * spelling and searches the name tree from its root. The other accepts differences in case,
 * spaces, underscores and ordinary hyphens, and writes the proper spelling into a buffer of the
 * caller's. Both answer with the same out-of-range value when nothing matches. The last test ties
 * the stored table to its expected size and to the length limit that those buffers rely on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "diagnostics/unicode_names.h"
#include "unicode_name_data.h"

namespace {

// Zero cannot mean "not found", because NULL is a real name for code point 0.
constexpr uint32_t NONE = 0xFFFFFFFF;

uint32_t exact(const char* name)
{
    return unicode_name_lookup(name, std::strlen(name), unicode_name_tree_root(), nullptr);
}

TEST(UnicodeNames, ExactLookup)
{
    // A prefix of a name is no match. Ideograph names need the digits exactly as the code point is
    // written, so 4E0 and 04E000 fail, and 4DC0 lies outside the ideographs. Hangul syllables are
    // computed from AC00 in steps of 588 per initial, 28 per vowel and 1 per final: GAG is AC00 +
    // 1, and A, with the silent initial 11, is AC00 + 6468 = C544.
    const struct {
        const char* name;
        uint32_t code;
    } cases[] = {
        {"LATIN SMALL LETTER A", 0x61},
        {"LATIN SMALL LETTER", NONE},
        {"LATIN SMALL LETTER A WITH ACUTE", 0xE1},
        {"latin small letter a", NONE},
        {"SPACE", 0x20},
        {"NULL", 0},  // an alias
        {"CJK UNIFIED IDEOGRAPH-4E00", 0x4E00},
        {"CJK UNIFIED IDEOGRAPH-4DC0", NONE},
        {"CJK UNIFIED IDEOGRAPH-4E0", NONE},
        {"CJK UNIFIED IDEOGRAPH-04E000", NONE},
        {"CJK UNIFIED IDEOGRAPH-323AF", 0x323AF},
        {"CJK UNIFIED IDEOGRAPH-", NONE},
        {"CJK COMPATIBILITY IDEOGRAPH-F900", 0xF900},
        {"TANGUT IDEOGRAPH-18D08", 0x18D08},
        {"KHITAN SMALL SCRIPT CHARACTER-18B00", 0x18B00},
        {"NUSHU CHARACTER-1B2FB", 0x1B2FB},
        {"HANGUL SYLLABLE GAG", 0xAC01},
        {"HANGUL SYLLABLE A", 0xC544},
        {"HANGUL SYLLABLE GAGX", NONE},
        {"HANGUL SYLLABLE HIH", 0xD7A3},
        {"HANGUL JUNGSEONG O-E", 0x1180},
        {"HANGUL JUNGSEONG OE", 0x116C},
        {"GRINNING FACE", 0x1F600},
        {"", NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exact(c.name), c.code) << c.name;
}

TEST(UnicodeNames, LooseLookupSpellsTheName)
{
    // Hyphens are normally ignored, but O-E and OE are two different characters, so there the
    // hyphen decides, even when written "o -e". The proper spelling restores hyphens, as in
    // TIBETAN LETTER -A.
    const struct {
        const char* written;
        uint32_t code;
        const char* proper;
    } cases[] = {
        {"latin small letter a", 0x61, "LATIN SMALL LETTER A"},
        {"Latin_Small_Letter_A_with_acute", 0xE1, "LATIN SMALL LETTER A WITH ACUTE"},
        {"LATINSMALLLETTERA", 0x61, "LATIN SMALL LETTER A"},
        {"hangul jungseong o-e", 0x1180, "HANGUL JUNGSEONG O-E"},
        {"hangul jungseong oe", 0x116C, "HANGUL JUNGSEONG OE"},
        {"hangul jungseong o -e", 0x1180, "HANGUL JUNGSEONG O-E"},
        {"cjk unified ideograph-4e00", 0x4E00, "CJK UNIFIED IDEOGRAPH-4E00"},
        {"hangul syllable gag", 0xAC01, "HANGUL SYLLABLE GAG"},
        {"zero width no-break space", 0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
        {"tibetan letter -a", 0xF60, "TIBETAN LETTER -A"},
    };
    for (const auto& c : cases) {
        // One more than the longest name, for the terminating NUL.
        char proper[UNICODE_NAME_MAX_LENGTH + 1];
        EXPECT_EQ(_cpp_uname2c_uax44_lm2(c.written, std::strlen(c.written), proper), c.code) << c.written;
        EXPECT_STREQ(proper, c.proper) << c.written;
    }
    char proper[UNICODE_NAME_MAX_LENGTH + 1];
    EXPECT_EQ(_cpp_uname2c_uax44_lm2("no such character", 17, proper), NONE);
    // One character longer than any stored name.
    const std::string too_long(UNICODE_NAME_MAX_LENGTH + 1, 'A');
    EXPECT_EQ(_cpp_uname2c_uax44_lm2(too_long.c_str(), too_long.size(), proper), NONE);
}

TEST(UnicodeNames, TableCoversUnicode15)
{
    // The character names of Unicode 15.0 and their aliases, without the
    // derived names.
    EXPECT_EQ(unicode_name_stored_count, 33416u);
    // Below this bound, an index into the dictionary fits in 16 bits.
    EXPECT_LT(unicode_name_dictionary_size, 65536u);
    const char* longest = "BOX DRAWINGS LIGHT DIAGONAL UPPER CENTRE TO MIDDLE LEFT AND MIDDLE RIGHT TO LOWER CENTRE";
    // The limit has to equal the longest name exactly, since callers size their buffers by it.
    ASSERT_EQ(std::strlen(longest), UNICODE_NAME_MAX_LENGTH);
    EXPECT_EQ(exact(longest), 0x1FBA8u);
    EXPECT_EQ(exact("PRESENTATION FORM FOR VERTICAL RIGHT WHITE LENTICULAR BRACKET"), 0xFE18u);  // alias
    EXPECT_EQ(exact("MIAO VOWEL SIGN OEY"), 0x16F60u);
    EXPECT_EQ(exact("BYTE ORDER MARK"), 0xFEFFu);
}

}  // namespace
